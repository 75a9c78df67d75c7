#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into seeds/<target>/: a few valid inputs taken
from the project's own resource scripts and artwork, and a few damaged ones. Regression inputs
(regress-*) found by fuzzing are kept beside them and are never touched here.

Needs llvm-rc (for the .res seeds), as and ld (for the ELF seeds). Run from anywhere:
    python3 fuzz/make_seeds.py
"""
import os
import shutil
import struct
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SEEDS = os.path.join(HERE, "seeds")
RC = shutil.which("llvm-rc-14") or shutil.which("llvm-rc")


def write(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("utf-8")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def clear(target):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if not name.startswith("regress-"):
            os.remove(os.path.join(folder, name))


def compile_rc(rc, tmp):
    out = os.path.join(tmp, os.path.basename(rc) + ".res")
    subprocess.run([RC, "-C", "65001", "-I", os.path.join(ROOT, "platform/sdk"), "-I", os.path.dirname(rc),
                    "-fo", out, os.path.basename(rc)], cwd=os.path.dirname(rc), check=True)
    return open(out, "rb").read()


def res_entries(res):
    """(type, name, data) of each entry of a .res; ids as ints, names as str."""
    out, p = [], 0
    def name_at(q):
        if struct.unpack_from("<H", res, q)[0] == 0xFFFF:
            return struct.unpack_from("<H", res, q + 2)[0], q + 4
        s = ""
        while True:
            c = struct.unpack_from("<H", res, q)[0]
            q += 2
            if c == 0:
                return s, q
            s += chr(c)
    while p + 8 <= len(res):
        data_size, header_size = struct.unpack_from("<II", res, p)
        t, q = name_at(p + 8)
        n, q = name_at(q)
        start = p + header_size
        out.append((t, n, res[start:start + data_size]))
        p = (start + data_size + 3) & ~3
    return out


def u16(text):
    return text.encode("utf-16-le")


def reg_seeds():
    clear("reg_text")
    write("reg_text", "hive.reg",
          "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Example]\r\n@=\"default\"\r\n"
          "\"Name\"=\"a \\\\ and \\\" quoted\"\r\n\"Count\"=dword:0000003c\r\n\"Blob\"=hex:01,02,ff,\\\r\n  03\r\n"
          "\"Multi\"=hex(7):41,00,00,00,00,00\r\n\r\n[HKEY_CURRENT_USER\\ControlPanel\\Power]\r\n"
          "\"Timeout\"=dword:ffffffff\r\n; a comment\r\n")
    write("reg_text", "edits.reg",
          "\ufeffREGEDIT4\n[HKEY_LOCAL_MACHINE\\A\\B]\n\"x\"=\"1\"\n\"x\"=-\n[-HKEY_LOCAL_MACHINE\\A]\n"
          "[HKEY_CLASSES_ROOT\\\u00e9t\u00e9\\\u0416]\n\"\u00c9\"=hex(1):41,00\n\"odd\"=hex(2):41\n")
    write("reg_text", "empty.reg", "")
    write("reg_text", "no_header.reg", "[HKEY_LOCAL_MACHINE\\A]\n")
    write("reg_text", "open_quote.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"name=\"text\n")
    write("reg_text", "long_dword.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"d\"=dword:123456789\n")
    write("reg_text", "bad_root.reg", "REGEDIT4\n[HKEY_NOWHERE\\A]\n[-HKEY_LOCAL_MACHINE]\n")
    write("reg_text", "dangling.reg", "REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n\"b\"=hex:01,\\")
    write("reg_text", "not_utf8.reg", b"REGEDIT4\n[HKEY_LOCAL_MACHINE\\\xff\xfe]\n\"\xc3\"=\"\xed\xa0\x80\"\n")


def res_seeds(tmp):
    clear("res_file")
    modules = compile_rc(os.path.join(ROOT, "platform/coredll/modules/tests/test.rc"), tmp)
    dialogs = compile_rc(os.path.join(ROOT, "platform/coredll/dialogs/tests/res/dialog_test.rc"), tmp)
    write("res_file", "strings.res", modules)
    write("res_file", "dialogs.res", dialogs)
    write("res_file", "cut.res", modules[:100])
    damaged = bytearray(modules)
    struct.pack_into("<I", damaged, 32 + 4, 30)  # second entry: header size not a multiple of 4
    write("res_file", "header_size.res", bytes(damaged))
    short_block = bytearray(modules[:32])  # the empty leading entry, then a block of 2 strings
    header = struct.pack("<II", 6, 32) + struct.pack("<HHHH", 0xFFFF, 6, 0xFFFF, 1) + bytes(16)
    write("res_file", "short_block.res", bytes(short_block) + header + struct.pack("<HHH", 1, 0x41, 0))
    return modules


def elf_seeds(tmp, res):
    clear("elf_resources")
    with open(os.path.join(tmp, "r.res"), "wb") as f:
        f.write(res)
    src = os.path.join(tmp, "r.S")
    with open(src, "w") as f:
        f.write('.section ce_rsrc,"a"\n.balign 4\n.incbin "r.res"\n.section .note.GNU-stack,"",@progbits\n')
    subprocess.run(["as", "-o", "r.o", "r.S"], cwd=tmp, check=True)
    subprocess.run(["ld", "-shared", "-s", "-z", "norelro", "-z", "noseparate-code", "--hash-style=gnu",
                    "--build-id=none", "-o", "r.so", "r.o"], cwd=tmp, check=True)
    elf = open(os.path.join(tmp, "r.so"), "rb").read()
    write("elf_resources", "module.so", elf)
    write("elf_resources", "header_only.so", elf[:64])
    write("elf_resources", "cut.so", elf[:len(elf) // 2])
    shoff, = struct.unpack_from("<Q", elf, 0x28)
    shnum, shstrndx = struct.unpack_from("<HH", elf, 0x3C)
    names = struct.unpack_from("<QQ", elf, shoff + shstrndx * 64 + 24)
    table = elf[names[0]:names[0] + names[1]]
    for i in range(1, shnum):
        at = shoff + i * 64
        name, = struct.unpack_from("<I", elf, at)
        if table[name:name + 8] == b"ce_rsrc\0":
            nobits = bytearray(elf)
            struct.pack_into("<I", nobits, at + 4, 8)
            write("elf_resources", "nobits.so", bytes(nobits))
            outside = bytearray(elf)
            struct.pack_into("<Q", outside, at + 32, 1 << 40)
            write("elf_resources", "outside.so", bytes(outside))
    extended = bytearray(elf)
    struct.pack_into("<HH", extended, 0x3C, 0, 0xFFFF)  # counts taken from the first section header
    write("elf_resources", "extended_counts.so", bytes(extended))
    write("elf_resources", "elf32.so", elf[:4] + b"\x01" + elf[5:64])


def dib_seeds(tmp):
    clear("dib")
    gdi = os.path.join(ROOT, "platform/coredll/gdi/tests/res")
    for name in ("mono", "pal4", "bars8", "rgb24", "rgb32"):
        packed = open(os.path.join(gdi, name + ".bmp"), "rb").read()[14:]
        write("dib", name + ".dib", bytes([0x0E]) + packed)
    # 16 bits with explicit 5-6-5 masks, 2x2, bottom-up.
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 16, 3, 8, 0, 0, 0, 0)
    write("dib", "bitfields16.dib", bytes([0x20]) + info + struct.pack("<III", 0xF800, 0x07E0, 0x001F) + bytes(8))
    # The 12-byte core header, 1 bit, top-down is not possible there.
    core = struct.pack("<IHHHH", 12, 3, 1, 1, 1) + bytes([0, 0, 0, 255, 255, 255]) + b"\xa0\0\0\0"
    write("dib", "core.dib", bytes([0x02]) + core)
    top_down = struct.pack("<IiiHHIIiiII", 40, 1, -2, 1, 32, 0, 0, 0, 0, 0, 0) + b"\x01\x02\x03\x80" * 2
    write("dib", "top_down.dib", bytes([0x04]) + top_down)
    # Damaged: a huge width, too many colours, a PNG signature, a cut extended header.
    write("dib", "huge.dib", bytes([0x00]) + struct.pack("<IiiHHIIiiII", 40, 1 << 30, 1 << 30, 1, 1, 0, 0, 0, 0, 0, 0))
    write("dib", "colours.dib", bytes([0x00]) + struct.pack("<IiiHHIIiiII", 40, 1, 1, 1, 8, 0, 0, 0, 0, 300, 0))
    write("dib", "png.dib", bytes([0x00]) + b"\x89PNG\r\n\x1a\n" + bytes(16))
    write("dib", "v5_cut.dib", bytes([0x00]) + struct.pack("<IiiHH", 124, 4, 4, 1, 32))
    # Icon images from the test icon (colour bits and AND mask), and one whose mask is cut off.
    ico = open(os.path.join(gdi, "multi.ico"), "rb").read()
    count, = struct.unpack_from("<H", ico, 4)
    images = []
    for i in range(count):
        w, h, _, _, _, bits, size, offset = struct.unpack_from("<BBBBHHII", ico, 6 + 16 * i)
        images.append((size, w, bits, ico[offset:offset + size]))
    for size, w, bits, data in sorted(images)[:3]:
        write("dib", "icon_%dx%d_%d.dib" % (w, w, bits), bytes([0x01 | (w << 1 & 0xFE)]) + data)
    size, w, bits, data = sorted(images)[0]
    write("dib", "icon_mask_cut.dib", bytes([0x01]) + data[:-4])


def icon_group_seeds(tmp):
    clear("icon_group")
    gdi = compile_rc(os.path.join(ROOT, "platform/coredll/gdi/tests/res/gdi_test.rc"), tmp)
    groups = [data for t, n, data in res_entries(gdi) if t == 14]
    write("icon_group", "group.ico", bytes([0x02]) + groups[0])
    write("icon_group", "group_small_screen.ico", bytes([0x84]) + groups[0])
    cursor = struct.pack("<HHH", 0, 2, 2) + struct.pack("<HHHHIH", 32, 64, 1, 1, 308, 1) + \
        struct.pack("<HHHHIH", 16, 32, 1, 4, 296, 2)
    write("icon_group", "cursor.cur", bytes([0x01]) + cursor)
    write("icon_group", "no_images.ico", bytes([0x00]) + struct.pack("<HHH", 0, 1, 0))
    write("icon_group", "cut.ico", bytes([0x00]) + groups[0][:-3])
    write("icon_group", "wrong_type.ico", bytes([0x01]) + groups[0])


def dialog_seeds(tmp):
    clear("dialog_template")
    for rc in ("platform/coredll/dialogs/tests/res/dialog_test.rc", "powerprops/res/powerprops.rc"):
        res = compile_rc(os.path.join(ROOT, rc), tmp)
        for t, n, data in res_entries(res):
            if t == 5:
                write("dialog_template", "%s_%s.dlg" % (os.path.basename(rc)[:-3], n), data)
    # No font, an ordinal menu and class, creation data, then an extended template and a
    # template whose creation data size is 1.
    plain = struct.pack("<IIHhhhh", 0x80000000, 0, 1, 0, 0, 40, 20) + struct.pack("<HHHHH", 0xFFFF, 3, 0xFFFF, 9, 0)
    plain += bytes((4 - len(plain) % 4) % 4)
    item = struct.pack("<IIhhhhH", 0x50000000, 0, 1, 1, 20, 8, 7) + struct.pack("<HH", 0xFFFF, 0x80) + \
        u16("Go\0") + struct.pack("<H", 4) + b"\x01\x02"
    write("dialog_template", "creation_data.dlg", plain + item)
    write("dialog_template", "extended.dlg", struct.pack("<HHII", 1, 0xFFFF, 0, 0) + bytes(20))
    write("dialog_template", "data_size_1.dlg", plain + item[:-6] + struct.pack("<H", 1))


def link_seeds():
    clear("link_text")
    def link(width, text):
        return struct.pack("<H", width) + u16(text)
    write("link_text", "sheet.txt", link(220, "Battery power is low. Tap <file:\\windows\\ctlpnl.exe cplmain.cpl,3"
                                         "{Power settings}> to change\r\nthe timeouts.\nThird\rline"))
    write("link_text", "narrow.txt", link(12, "Averyveryverylongword <FILE: x {two words}>\t\ttab"))
    write("link_text", "faults.txt", link(100, "<file:x <file:{label}> <file:cmd{ }> <file:cmd{a}\n"
                                          "<file:cmd{open <file:a{b}"))
    write("link_text", "surrogates.txt", link(50, "\U0001F600 <file:\U0001F600{\U0001F600}>") + b"\x00\xd8")


def format_seeds():
    clear("format")
    def fmt(text, cap=16):
        doubles = struct.pack("<8d", 3.5, -0.0, 1e300, float("inf"), float("nan"), 2.5e-310, 123456.789, -1)
        offsets = struct.pack("<16H", *[0x1000, 0x0FFC, 0x1002, 0x1FFE, 0, 0x100A, 0x1020, 0x0800,
                                        0x1004, 0x17FE, 0x1006, 2, 0x1010, 0x1FF0, 0x1000, 0x1080])
        return bytes([cap]) + doubles + offsets + u16(text)
    write("format", "integers.fmt", fmt("%d %i %u %x %X %o %5d|%-5d|%05d|%+d|% d|%#x|%#o|%.3d|%c"))
    write("format", "sizes.fmt", fmt("%hhd %hd %ld %lld %I64d %I32u %Iu %zu %td %jd %p"))
    write("format", "text.fmt", fmt("[%s] [%S] [%hs] [%ls] [%ws] [%.2s] [%-6S] [%c] [%C] [%hc] [%lc]", 4))
    write("format", "floats.fmt", fmt("%f %e %g %a %E %G %A %.0f %#.3g %10.4f %-12e %Lf", 0))
    write("format", "stars.fmt", fmt("%*d|%-*d|%.*s|%*.*f|%*c", 255))
    write("format", "broken.fmt", fmt("100%% %n %q %5 %l %I6 %h% end %"))


def field(tag, value):
    if tag == 1:
        return bytes([1]) + struct.pack("<Q", value)
    return bytes([tag]) + struct.pack("<I", len(value)) + value


def frame(fid, method, kind, *fields, reserved=0):
    body = struct.pack("<IHBB", fid, method, kind, reserved) + b"".join(fields)
    return struct.pack("<I", len(body)) + body


def wire_seeds():
    clear("wire_frame")
    hello = frame(1, 1, 0, field(3, "powerprops".encode()), field(1, 4242), field(4, u16("\\windows\\x.exe")))
    reply = frame(1, 1, 1, field(1, 1 << 63), field(2, bytes(range(8))))
    push = frame(9, 83, 3, field(4, u16("T\u00eatre")), field(1, 0))
    failure = frame(2, 63, 2, field(3, "registry.query_value: no such key".encode()))
    write("wire_frame", "hello.bin", b"\x01" + hello)
    write("wire_frame", "stream.bin", b"\x01" + hello + reply + push + failure)
    write("wire_frame", "small_limit.bin", b"\x10" + frame(3, 20, 4, field(3, b"x" * 80)))
    write("wire_frame", "partial.bin", b"\x01" + reply + hello[:-3])
    write("wire_frame", "short.bin", b"\x01" + struct.pack("<I", 4) + bytes(4))
    write("wire_frame", "kind.bin", b"\x01" + frame(4, 1, 7))
    write("wire_frame", "reserved.bin", b"\x01" + frame(4, 1, 0, reserved=1))
    write("wire_frame", "past_end.bin", b"\x01" + frame(5, 64, 0, bytes([2]) + struct.pack("<I", 1000) + b"ab"))
    write("wire_frame", "odd_text16.bin", b"\x01" + frame(6, 99, 0, field(4, b"abc")))
    write("wire_frame", "bad_utf8.bin", b"\x01" + frame(7, 20, 4, field(3, b"\xc0\xaf \xed\xa0\x80 \xf4\x90\x80\x80")))
    write("wire_frame", "unknown_tag.bin", b"\x01" + frame(8, 1, 0, bytes([9, 0, 0])))


def wire_values_seeds():
    clear("wire_values")
    numbers = [field(1, v) for v in (240, 320, 96, 0, 1, 0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)]
    write("wire_values", "numbers.bin", frame(1, 30, 1, field(1, 1), *numbers))
    write("wire_values", "texts.bin", frame(2, 21, 1, field(1, 2), field(3, b"first line"), field(3, "z\u00fcrich".encode())))
    mixed = [field(1, 7), field(3, b"CPL_Power"), field(4, u16("Power")), field(2, bytes(22)), field(1, 1 << 40)]
    write("wire_values", "mixed.bin", frame(3, 86, 1, field(1, 2), *(mixed * 4)))
    write("wire_values", "empty_list.bin", frame(4, 52, 1, field(1, 0)))
    write("wire_values", "huge_count.bin", frame(5, 52, 1, field(1, 1 << 40), field(1, 1)))


def program_map_seeds():
    clear("program_map")
    write("program_map", "programs.map", "# the battery program\n\\windows\\battpanel.exe = /opt/handset/bin/powerprops\n"
          "\\Windows\\PegHelp.exe\t= bin/helpviewer\r\n; a comment\n\nshell = ../shell\n"
          "\\a\\.\\b\\..\\c/d = /x\n")
    write("program_map", "twice.map", "\\windows\\a.exe = /a\n\\WINDOWS\\A.EXE = /b\n")
    write("program_map", "above_root.map", "\\windows\\..\\..\\etc\\passwd = /bin/sh\n")
    write("program_map", "no_equals.map", "\\windows\\a.exe /a\n")
    write("program_map", "empty_sides.map", " = /a\n\\b = \n")


def command_line_seeds():
    clear("command_line")
    write("command_line", "plain.txt", "cplmain.cpl,3 -x  \t  last")
    write("command_line", "quotes.txt", '"\\windows\\my file.exe" "a ""b"" c" d\\\\"e f" g\\\\\\"h \\x\\')
    write("command_line", "args.bin", b"first\0with space\0\0quote\"\0trailing\\\0\\\"\0tab\there")
    write("command_line", "open_quote.txt", '"never closed \\')


def rc_raw_data_seeds():
    clear("rc_raw_data")
    write("rc_raw_data", "menu_bar", '# 1 "menu.rc"\n#pragma code_page(65001)\n100 RCDATA\nBEGIN\n  100, 1,\n'
          '  (-2), 101, 0x04, 0x0000 | 0x0010, 102, 0, 0xFFFF,\nEND\n')
    write("rc_raw_data", "mixed", '1 DIALOG 0, 0, 10, 10 STYLE 0x80 | 0x40 BEGIN CONTROL "", -1, "Static", 0x1 | 0x2, '
          '0, 0, 1, 1 END\n2 CEUX { 1 + 2 * 3, ~0, -1L, NOT 1 & 3, "a, (b)" L"c" }\n')
    write("rc_raw_data", "unclosed", "1 RCDATA { (1 | 2, 3 }\n")
    write("rc_raw_data", "version_and_error", 'VS_VERSION_INFO VERSIONINFO FILEFLAGS 0x0L FILESUBTYPE 0x0L BEGIN '
          'BLOCK "x" BEGIN VALUE "a", "b" END END\nSTRINGTABLE BEGIN 1, "x" END\n3 RCDATA { 1 / 0 }\n')


def menu_seeds(tmp):
    clear("menu_template")
    res = compile_rc(os.path.join(ROOT, "platform/coredll/menus/tests/res/menus.rc"), tmp)
    for t, n, data in res_entries(res):
        if t == 4:
            write("menu_template", "menus_%s.bin" % n, data)
    # Popups nested past the reader's limit.
    write("menu_template", "deep.bin", struct.pack("<HH", 0, 0) + (struct.pack("<H", 0x10) + u16("P\0")) * 40)


def menu_bar_seeds():
    # Written here: llvm-rc alone does not evaluate the expressions menu-bar blocks hold.
    clear("menu_bar")
    def button(command, state, style, text, popup):
        return struct.pack("<7H", 0xFFFE, command, state, style, text, 0, popup)
    write("menu_bar", "two_keys.bin", struct.pack("<HH", 100, 2) + button(101, 4, 0x10, 10, 0xFFFF) +
          button(102, 4, 0x18, 11, 0))
    write("menu_bar", "cut.bin", struct.pack("<HH", 100, 3) + button(101, 4, 0, 10, 0xFFFF))
    write("menu_bar", "no_menu.bin", struct.pack("<HH", 0, 1) + button(102, 4, 0x18, 11, 0))
    write("menu_bar", "wide_state.bin", struct.pack("<HH", 100, 1) + button(1, 0x104, 0, 0, 0))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        reg_seeds()
        modules = res_seeds(tmp)
        elf_seeds(tmp, modules)
        dib_seeds(tmp)
        icon_group_seeds(tmp)
        dialog_seeds(tmp)
        link_seeds()
        format_seeds()
        wire_seeds()
        wire_values_seeds()
        program_map_seeds()
        command_line_seeds()
        rc_raw_data_seeds()
        menu_seeds(tmp)
        menu_bar_seeds()


if __name__ == "__main__":
    main()

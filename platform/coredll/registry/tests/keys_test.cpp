// Registry keys through the API: opening, creating, deleting, enumerating, describing, and the
// handles that name them.
#include "api_fixture.h"

namespace regtest {
namespace {

// Paths may differ in case and may carry a backslash at either end. The access masks vary to show
// that they do not change the result.
TEST_F(RegApi, OpenFindsExistingKeysAndNeverCreates) {
  RegCloseKey(create(L"Software\\OEM\\Power"));
  const struct {
    LPCWSTR path;
    REGSAM access;
    LONG result;
  } cases[] = {
      {L"\\Software\\OEM\\Power", 0x2001F, ERROR_SUCCESS},
      {L"software\\oem\\POWER", 0x20019, ERROR_SUCCESS},
      {L"Software\\OEM\\Power\\", KEY_QUERY_VALUE, ERROR_SUCCESS},
      {L"Software\\OEM", 0, ERROR_SUCCESS},
      {L"Software\\OEM\\Missing", 0x2001F, ERROR_FILE_NOT_FOUND},
      {L"\\Missing", KEY_ALL_ACCESS, ERROR_FILE_NOT_FOUND},
      {L"Software\\OEM\\Power\\Deeper", 0x20019, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ce::to_utf8(reinterpret_cast<const char16_t*>(c.path)));
    // A non-null starting value makes the null check below prove that the failed call cleared the
    // handle itself.
    HKEY key = reinterpret_cast<HKEY>(0x5a5a);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, c.path, 0, c.access, &key), c.result);
    if (c.result == ERROR_SUCCESS) {
      EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    } else {
      EXPECT_EQ(key, nullptr);
    }
  }
  // The failed opens above must not have left keys behind.
  EXPECT_FALSE(exists(L"Software\\OEM\\Missing"));
  EXPECT_FALSE(exists(L"Missing"));
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, 0, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegApi, OpenWithoutSubkeyOpensTheKeyItself) {
  HKEY key = create(L"Software\\Self");
  set_dword(key, L"v", 7);
  // A null subkey and an empty one mean the same thing: the key behind the handle.
  for (LPCWSTR sub : {static_cast<LPCWSTR>(nullptr), L""}) {
    HKEY same = nullptr;
    ASSERT_EQ(RegOpenKeyExW(key, sub, 0, 0, &same), ERROR_SUCCESS);
    // The two handles differ but name one key, which is why the value 7 set through the first is
    // read through the second.
    EXPECT_NE(same, key) << "a new handle";
    DWORD v = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(same, L"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 7u);
    RegCloseKey(same);
  }
  // Opening a root without a subkey gives an ordinary handle from the table, which serves as a
  // parent and is closed like any other.
  HKEY root = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, nullptr, 0, 0, &root), ERROR_SUCCESS);
  HKEY child = nullptr;
  EXPECT_EQ(RegOpenKeyExW(root, L"Software\\Self", 0, 0, &child), ERROR_SUCCESS);
  RegCloseKey(child);
  RegCloseKey(root);
  RegCloseKey(key);
}

TEST_F(RegApi, CreateReportsDispositionAndMakesIntermediateKeys) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"\\SYSTEM\\GDI\\ROTATION", 0, nullptr, 0, 0, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
  set_dword(key, L"Angle", 90);
  RegCloseKey(key);
  // One create call made all three levels of the path.
  EXPECT_TRUE(exists(L"SYSTEM"));
  EXPECT_TRUE(exists(L"SYSTEM\\GDI"));

  // The same path in another case finds the existing key, so the disposition changes and the value
  // 90 is still there.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"system\\gdi\\rotation", 0, nullptr, 0, 0, nullptr, &key,
                            &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
  DWORD angle = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(key, L"Angle", nullptr, nullptr, reinterpret_cast<BYTE*>(&angle), &size), ERROR_SUCCESS);
  EXPECT_EQ(angle, 90u);
  RegCloseKey(key);

  // The name keeps the case it was created with.
  HKEY gdi = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\Gdi", 0, 0, &gdi), ERROR_SUCCESS);
  WCHAR name[32];
  DWORD chars = 32;
  // Index 0 is enough, as the key has a single subkey.
  ASSERT_EQ(RegEnumKeyExW(gdi, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(text(name), u"ROTATION");
  RegCloseKey(gdi);

  // With nowhere to put the handle, the call is refused before the path is looked at.
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"X", 0, nullptr, 0, 0, nullptr, nullptr, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"bad\nname", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
}

TEST_F(RegApi, DeleteRemovesTheKeyWithItsSubkeys) {
  RegCloseKey(create(L"Del\\A\\B"));
  HKEY c = create(L"Del\\C");
  set_dword(c, L"v", 1);
  RegCloseKey(c);
  // This key shares its first letters with the deleted one and must survive, since names are
  // compared whole and not by prefix.
  RegCloseKey(create(L"Delta"));

  // The leading backslash and the lower case still reach the key created as Del.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"\\del"), ERROR_SUCCESS);
  for (LPCWSTR gone : {L"Del", L"Del\\A", L"Del\\A\\B", L"Del\\C"}) EXPECT_FALSE(exists(gone));
  EXPECT_TRUE(exists(L"Delta"));
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Del"), ERROR_FILE_NOT_FOUND);
  // An empty name stands for the key of the handle itself, here a root, and a root cannot be
  // deleted. Null is stopped earlier, as a bad parameter.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(exists(L"Delta"));
}

// Deleting a key does not touch the handle table. The old handles still resolve to a key id, and
// it is the store that reports ERROR_KEY_DELETED, as opposed to ERROR_INVALID_HANDLE for a value
// the table does not hold.
TEST_F(RegApi, HandleOfDeletedKeyFailsCleanly) {
  HKEY a = create(L"Del\\A");
  HKEY b = create(L"Del\\A\\B");
  set_dword(b, L"v", 1);
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, L"Del"), ERROR_SUCCESS);
  RegCloseKey(create(L"Del\\A"));  // a new key of the same name is another key

  // One handle names a direct child of the deleted key and the other a grandchild, so the whole
  // subtree is covered.
  for (HKEY stale : {a, b}) {
    WCHAR name[16];
    DWORD chars = 16, count = 0, size = 4, value = 0;
    HKEY sub = nullptr;
    EXPECT_EQ(RegQueryValueExW(stale, L"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExW(stale, L"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteValueW(stale, L"v"), ERROR_KEY_DELETED);
    // A failing enumeration returns before it writes the count, so chars is still 16 for the next
    // call.
    EXPECT_EQ(RegEnumKeyExW(stale, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegEnumValueW(stale, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryInfoKeyW(stale, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_KEY_DELETED);
    EXPECT_EQ(RegOpenKeyExW(stale, L"B", 0, 0, &sub), ERROR_KEY_DELETED);
    EXPECT_EQ(RegCreateKeyExW(stale, L"New", 0, nullptr, 0, 0, nullptr, &sub, nullptr), ERROR_KEY_DELETED);
    EXPECT_EQ(RegDeleteKeyW(stale, L"B"), ERROR_KEY_DELETED);
    EXPECT_EQ(RegFlushKey(stale), ERROR_KEY_DELETED);
    // Closing only removes the table entry and does not ask the store, so it succeeds for a
    // deleted key.
    EXPECT_EQ(RegCloseKey(stale), ERROR_SUCCESS);
  }
  // The create through the old handle must not have landed in the new key of the same name.
  EXPECT_FALSE(exists(L"Del\\A\\New"));
}

TEST_F(RegApi, InvalidHandlesAreRefused) {
  HKEY closed = create(L"Closed");
  ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
  // The values are null, a number the table cannot hand out because it is not a multiple of 4, all
  // bits set, a value just past the predefined roots, and a handle that was open once.
  const HKEY handles[] = {nullptr, reinterpret_cast<HKEY>(0x12345), reinterpret_cast<HKEY>(-1),
                          reinterpret_cast<HKEY>(uintptr_t(0x80000005u)), closed};
  for (HKEY h : handles) {
    SCOPED_TRACE(reinterpret_cast<uintptr_t>(h));
    WCHAR name[16];
    DWORD chars = 16, value = 0, size = 4;
    HKEY sub = nullptr;
    EXPECT_EQ(RegOpenKeyExW(h, L"X", 0, 0, &sub), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCreateKeyExW(h, L"X", 0, nullptr, 0, 0, nullptr, &sub, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(h, L"v", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetValueExW(h, L"v", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteValueW(h, L"v"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegDeleteKeyW(h, L"X"), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumKeyExW(h, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegEnumValueW(h, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryInfoKeyW(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegFlushKey(h), ERROR_INVALID_HANDLE);
    // For the last value this is a second close, which is refused because the first removed the
    // entry.
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
  }
  // Closing a predefined root succeeds and leaves it usable.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
  // The key outlives its closed handle, and it is found through the root that was just closed.
  EXPECT_TRUE(exists(L"Closed"));
}

TEST_F(RegApi, EnumKeysListsNamesInOrderThenEnds) {
  HKEY parent = create(L"E");
  // The names are created out of order, so a listing in order of creation would fail.
  for (LPCWSTR n : {L"beta", L"Alpha", L"gamma"}) RegCloseKey(create(n, parent));
  const char16_t* expected[] = {u"Alpha", u"beta", u"gamma"};
  for (DWORD i = 0; i < 3; ++i) {
    // Both arrays are declared inside the loop because each call overwrites the counts. The class
    // starts as 'x' to show that the call really empties it.
    WCHAR name[16], cls[4] = {'x'};
    DWORD chars = 16, class_chars = 4;
    FILETIME written = {};
    ASSERT_EQ(RegEnumKeyExW(parent, i, name, &chars, nullptr, cls, &class_chars, &written), ERROR_SUCCESS);
    EXPECT_EQ(text(name), expected[i]);
    EXPECT_EQ(chars, std::u16string(expected[i]).size());
    EXPECT_EQ(class_chars, 0u);
    EXPECT_EQ(cls[0], 0);
    // A FILETIME counts units of 100 ns since 1601. The low half wraps after about 430 seconds, so
    // a real present-day time has a nonzero high half.
    EXPECT_NE(written.dwHighDateTime, 0u);
  }
  WCHAR name[16];
  DWORD chars = 16;
  // Three names use indexes 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(RegEnumKeyExW(parent, 3, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  chars = 5;  // "Alpha" needs 6 with its terminator
  EXPECT_EQ(RegEnumKeyExW(parent, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  EXPECT_EQ(chars, 6u);
  // The failed call left chars at 6, exactly the room needed, so the same call now succeeds.
  EXPECT_EQ(RegEnumKeyExW(parent, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(RegEnumKeyExW(parent, 0, nullptr, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(parent);
}

TEST_F(RegApi, QueryInfoReportsCountsAndMaxima) {
  HKEY key = create(L"Software\\trovik\\Tessaly");
  RegCloseKey(create(L"0", key));
  RegCloseKey(create(L"longer", key));
  set_dword(key, L"x", 1);
  // The size is in bytes: five letters and the terminator make 6 characters of 2 bytes, hence 12.
  ASSERT_EQ(RegSetValueExW(key, L"name12", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"hello"), 12), ERROR_SUCCESS);

  WCHAR cls[4] = {'x'};
  // The class and security sizes start at 9, so the zeros checked below must come from the call.
  DWORD class_chars = 4, subkeys = 0, max_subkey = 0, max_class = 9, values = 0, max_name = 0, max_data = 0,
        security = 9;
  FILETIME written = {};
  ASSERT_EQ(RegQueryInfoKeyW(key, cls, &class_chars, nullptr, &subkeys, &max_subkey, &max_class, &values, &max_name,
                             &max_data, &security, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(cls[0], 0);
  EXPECT_EQ(class_chars, 0u);
  EXPECT_EQ(subkeys, 2u);
  // The maxima come from different entries: "longer" has 6 characters against 1 for "0", "name12"
  // has 6 against 1 for "x", and the string's 12 bytes beat the 4 of the DWORD.
  EXPECT_EQ(max_subkey, 6u);
  EXPECT_EQ(max_class, 0u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(max_name, 6u);
  EXPECT_EQ(max_data, 12u);
  EXPECT_EQ(security, 0u);
  EXPECT_NE(written.dwHighDateTime, 0u);

  // Only the subkey count, as the plug-in asks for it.
  subkeys = 0;
  ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 2u);
  RegCloseKey(key);
}

}  // namespace
}  // namespace regtest

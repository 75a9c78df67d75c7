// Translated texts longer than their slots, shared by long_strings.rc and the test.
#pragma once

// 120 characters
#define LONG_CLASS_SUFFIX "Energieverwaltung Batterie Ladezustand Stromversorgung Einstellungen Gerät ausschalten wenn nicht benutzt für Minuten Ba"
// 200 characters
#define LONG_ON_BATTERY "Bei Akkubetrieb (Ä Ö Ü ß €) Batterie Ladezustand Stromversorgung Einstellungen Gerät ausschalten wenn nicht benutzt für Minuten Batterie Ladezustand Stromversorgung Einstellungen Gerät ausschalten wen"
// 79 characters
#define EXACT_TITLE "Energie Batterie Ladezustand Stromversorgung Einstellungen Gerät ausschalten we"
// 80 characters
#define LONG_SETTINGS "Einstellungen Batterie Ladezustand Stromversorgung Einstellungen Gerät ausschalt"
// 300 characters
#define LONG_LINK_TEXT "Passen Sie die <file:ctlpnl vexa,0{Beleuchtung}> an, um Strom zu sparen. Batterie Ladezustand Stromversorgung Einstellungen Gerät ausschalten wenn nicht benutzt für Minuten Batterie Ladezustand Stromversorgung Einstellungen Gerät ausschalten wenn nicht benutzt für Minuten Batterie Ladezustand Stromv"

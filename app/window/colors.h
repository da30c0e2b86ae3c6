#pragma once
// The named colours of the colour panel and the window's designed colours. Colour values are
// TColor (red in the lowest byte, then green, then blue; 12639424 is red 192, green 220, blue 192).

#include "app/richtext/rxrichedit.h"

#include <QColor>
#include <array>

struct TNamedColor {
    const char* Name;    // the platform's name, clBlack ...
    const char* Caption; // as a colour list shows it
    TColor Value;
};

// The 16 named colours in the order of the colour panel's grids, row by row.
inline const std::array<TNamedColor, 16>& NamedColors() {
    static const std::array<TNamedColor, 16> colors{{
        {"clBlack", "Black", 0x000000},
        {"clMaroon", "Maroon", 0x000080},
        {"clGreen", "Green", 0x008000},
        {"clOlive", "Olive", 0x008080},
        {"clNavy", "Navy", 0x800000},
        {"clPurple", "Purple", 0x800080},
        {"clTeal", "Teal", 0x808000},
        {"clGray", "Gray", 0x808080},
        {"clSilver", "Silver", 0xC0C0C0},
        {"clRed", "Red", 0x0000FF},
        {"clLime", "Lime", 0x00FF00},
        {"clYellow", "Yellow", 0x00FFFF},
        {"clBlue", "Blue", 0xFF0000},
        {"clFuchsia", "Fuchsia", 0xFF00FF},
        {"clAqua", "Aqua", 0xFFFF00},
        {"clWhite", "White", 0xFFFFFF},
    }};
    return colors;
}

constexpr TColor DesignPanelColor = 0x808000;    // clTeal: toolbar and colour panel
constexpr TColor CaptionColorValue = 0x00FFFF;   // clYellow: captions of the panels
constexpr TColor DesignDocumentColor = 12639424; // background of the document
constexpr TColor DesignTextColor = 0x000000;     // clBlack: default text colour

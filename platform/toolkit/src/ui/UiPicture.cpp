/*
 * Turns a drawing area's recorded draw calls into an SVG picture, and formats colours. A colour is
 * either a table index or a value flagged with PRO_UI_COLOR_RGB in its top byte. rgb resolves
 * both, colorText prints the result as #rrggbb, and isColor accepts the same two cases. pictureSvg
 * keeps only the calls after the last clear, and sizes the picture from the area or from what was
 * drawn.
 */
#include "ui/UiPicture.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "protk/ProUIDrawingarea.h"
#include "ui/UiText.h"

namespace protk::ui {

namespace {

// The host's colour table.
constexpr std::array<unsigned, PRO_UI_COLOR_COUNT> kColorTable = {
    0x000000,  // 0 black: text and outlines
    0xFFFFFF,  // 1 white
    0x404040,  // 2 dark grey
    0xE03C31,  // 3 red: highlight
    0x2E9E44,  // 4 green
    0x2E6FD8,  // 5 blue
    0xE8C21A,  // 6 yellow
    0x8C8C8C,  // 7 grey
    0xB4C8DC,  // 8 light steel: headers
    0x1AA6B7,  // 9 teal
    0xF08C1E,  // 10 orange
    0x8E44AD,  // 11 purple
    0xD6358C,  // 12 magenta
    0x8B5A2B,  // 13 brown
    0xD0D0D0,  // 14 light grey
    0x1F3A5F,  // 15 navy
};

unsigned rgb(int color)
{
    const auto value = static_cast<unsigned>(color);
    // An RGB-flagged colour carries its own 24-bit value and a table index is looked up. Anything
    // else resolves to 0, so colorText prints it as #000000.
    if ((value & 0xFF000000u) == PRO_UI_COLOR_RGB) return value & 0xFFFFFFu;
    if (color >= 0 && color < PRO_UI_COLOR_COUNT) return kColorTable[static_cast<std::size_t>(color)];
    return 0;
}

std::string escaped(const std::wstring& text)
{
    std::string result;
    // Escaping the UTF-8 bytes one at a time is enough, since no byte of a multi-byte character
    // equals one of these four ASCII characters.
    for (const char c : toUtf8(text)) {
        switch (c) {
        case '&': result += "&amp;"; break;
        case '<': result += "&lt;"; break;
        case '>': result += "&gt;"; break;
        case '"': result += "&quot;"; break;
        default: result += c;
        }
    }
    return result;
}

std::string rectAttributes(const ProUIRectangle& rect)
{
    return "x=\"" + std::to_string(rect.x) + "\" y=\"" + std::to_string(rect.y) + "\" width=\"" +
           std::to_string(rect.width) + "\" height=\"" + std::to_string(rect.height) + "\"";
}

std::string ellipseAttributes(const ProUIRectangle& rect)
{
    // Centre and radii are halved in floating point, so a rect at x 10 with width 5 gives cx 12.5
    // and rx 2.5.
    return "cx=\"" + formatNumber(rect.x + rect.width / 2.0) + "\" cy=\"" +
           formatNumber(rect.y + rect.height / 2.0) + "\" rx=\"" + formatNumber(rect.width / 2.0) +
           "\" ry=\"" + formatNumber(rect.height / 2.0) + "\"";
}

// Font styles: 8 and above are bold (headings), the rest regular.
std::string textElement(const DrawCall& call)
{
    const bool bold = call.fontStyle >= 8;
    // The hanging baseline puts the top of the text at the call's point, which matches the
    // 14-pixel height pictureSvg adds below point.y.
    return "<text x=\"" + std::to_string(call.point.x) + "\" y=\"" + std::to_string(call.point.y) +
           "\" dominant-baseline=\"hanging\" font-family=\"sans-serif\" font-size=\"12\"" +
           (bold ? " font-weight=\"bold\"" : "") + " fill=\"" + colorText(call.color) + "\">" +
           escaped(call.text) + "</text>";
}

}  // namespace

bool isColor(int color)
{
    const auto value = static_cast<unsigned>(color);
    return (value & 0xFF000000u) == PRO_UI_COLOR_RGB || (color >= 0 && color < PRO_UI_COLOR_COUNT);
}

std::string colorText(int color)
{
    char text[8];
    // Eight bytes hold the '#', six hex digits and the terminator.
    std::snprintf(text, sizeof text, "#%06x", rgb(color) & 0xFFFFFFu);
    return text;
}

std::string pictureSvg(const Component& area)
{
    // What is shown: the calls after the last clear, on the background that
    // clear painted.
    std::size_t first = 0;
    for (std::size_t i = 0; i < area.drawCalls.size(); ++i) {
        if (area.drawCalls[i].kind == DrawCall::Kind::Clear) first = i + 1;
    }
    // With no clear, the area's own background shows. After a clear, the default shows unless a
    // background call came before that clear.
    int background = first == 0 ? area.background : kDefaultBackground;
    int width = area.width;
    int height = area.height;
    std::string shapes;
    for (std::size_t i = 0; i < area.drawCalls.size(); ++i) {
        const DrawCall& call = area.drawCalls[i];
        // A background call takes effect only through a later clear. The last one before the last
        // clear sets the colour, and any after it are ignored until another clear.
        if (call.kind == DrawCall::Kind::Background && i < first) background = call.value;
        if (i < first) continue;
        const std::string color = colorText(call.color);
        switch (call.kind) {
        case DrawCall::Kind::RectDraw:
            shapes += "<rect " + rectAttributes(call.rect) + " fill=\"none\" stroke=\"" + color + "\"/>\n";
            break;
        case DrawCall::Kind::RectFill:
            shapes += "<rect " + rectAttributes(call.rect) + " fill=\"" + color + "\"/>\n";
            break;
        case DrawCall::Kind::EllipseDraw:
            shapes +=
                "<ellipse " + ellipseAttributes(call.rect) + " fill=\"none\" stroke=\"" + color + "\"/>\n";
            break;
        case DrawCall::Kind::EllipseFill:
            shapes += "<ellipse " + ellipseAttributes(call.rect) + " fill=\"" + color + "\"/>\n";
            break;
        case DrawCall::Kind::String: shapes += textElement(call) + "\n"; break;
        default: break;
        }
        // When either dimension is unknown, both grow to cover each drawn call plus a 10-pixel
        // margin, with text guessed at 8 pixels per character and 14 high. For example, a string
        // "abc" at (20, 30) reaches 44 across and 44 down, giving 54 by 54.
        if (area.width <= 0 || area.height <= 0) {
            // No size reported yet: big enough for what is drawn.
            const int right = call.kind == DrawCall::Kind::String
                                  ? call.point.x + 8 * static_cast<int>(call.text.size())
                                  : call.rect.x + call.rect.width;
            const int bottom =
                call.kind == DrawCall::Kind::String ? call.point.y + 14 : call.rect.y + call.rect.height;
            width = std::max(width, right + 10);
            height = std::max(height, bottom + 10);
        }
    }
    // At least 1 by 1, even with nothing drawn and no size reported.
    width = std::max(width, 1);
    height = std::max(height, 1);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"" +
           colorText(background) + "\"/>\n" + shapes + "</svg>\n";
}

}  // namespace protk::ui

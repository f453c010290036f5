// SPDX-License-Identifier: MIT
#include "controls/base/look.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QRawFont>
#include <cstdint>

// Builds the colours, font and font measurements of the classic look. The palette takes its named
// colours through ToQColor, while FontDesignMetrics reads the font file's own table instead of
// asking Qt for rounded metrics.
QColor ToQColor(TColor color) {
    const Rgb rgb = ColorToRgb(color);
    return QColor(rgb.r, rgb.g, rgb.b);
}

QFont DialogFont(bool underline) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setStyleHint(QFont::SansSerif);
    // Without an application object there is no scale to ask for, so the unscaled look is used.
    if (qGuiApp == nullptr || qGuiApp->devicePixelRatio() == 1.0) {
        font.setHintingPreference(QFont::PreferFullHinting);
        font.setStyleStrategy(QFont::NoAntialias);
    } else {
        // Fitting each glyph's width to a scaled pixel grid rounds every advance on
        // its own, and the letters drift apart. Hinting heights only keeps the
        // spacing even and the baselines and stems across the line sharp.
        font.setHintingPreference(QFont::PreferVerticalHinting);
    }
    font.setUnderline(underline);
    return font;
}

DesignMetrics FontDesignMetrics(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray hhea = raw.fontTable("hhea");
    // The last value read is the two bytes at offset 6, so eight bytes are needed. A missing table
    // comes back empty and ends here too, and the second test keeps the division below from
    // dividing by zero.
    if (hhea.size() < 8 || raw.unitsPerEm() <= 0) {
        return {};
    }
    // Font tables store numbers high byte first. The bytes go through uint8_t so that a signed
    // char cannot spread its sign into the high byte, and the final cast restores the sign: FF 38
    // becomes -200.
    const auto at = [&hhea](int offset) {
        return static_cast<int16_t>((static_cast<uint8_t>(hhea[offset]) << 8) |
                                    static_cast<uint8_t>(hhea[offset + 1]));
    };
    // Design units to pixels: at 11 pixels and 2048 units per em, a descender of -434 becomes a
    // descent of about 2.33.
    const double scale = raw.pixelSize() / raw.unitsPerEm();
    // The descender is negative: below the baseline.
    return {at(4) * scale, -at(6) * scale};
}

void SetEnabledColor(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    palette.setColor(QPalette::Active, role, color);
    palette.setColor(QPalette::Inactive, role, color);
}

QPalette ClassicPalette() {
    const QColor face = ToQColor(clBtnFace);
    const QColor text = ToQColor(clWindowText);
    const QColor grey = ToQColor(clGrayText);
    QPalette palette(face);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::Button, face);
        palette.setColor(group, QPalette::Base, ToQColor(clWindow));
        palette.setColor(group, QPalette::Light, ToQColor(clBtnHighlight));
        palette.setColor(group, QPalette::Midlight, face);
        palette.setColor(group, QPalette::Mid, grey);
        palette.setColor(group, QPalette::Dark, ToQColor(clBtnShadow));
        palette.setColor(group, QPalette::Shadow, QColor(64, 64, 64));
        palette.setColor(group, QPalette::Highlight, ToQColor(clHighlight));
        palette.setColor(group, QPalette::HighlightedText, ToQColor(clHighlightText));
        // The disabled group differs from the others only in its text colours, and in the field
        // background set after the loop.
        const bool disabled = group == QPalette::Disabled;
        palette.setColor(group, QPalette::WindowText, disabled ? grey : text);
        palette.setColor(group, QPalette::Text, disabled ? grey : text);
        palette.setColor(group, QPalette::ButtonText, disabled ? grey : text);
    }
    // Must follow the loop, which gives Base the window colour in all three groups; a disabled
    // field then blends into the face.
    palette.setColor(QPalette::Disabled, QPalette::Base, face);
    return palette;
}

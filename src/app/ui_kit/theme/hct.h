#pragma once

#include <QtGlobal>
#include <map>

// A colour in hue, chroma (both from the CAM16 appearance model under standard viewing
// conditions) and tone (CIE L*, 0 black to 100 white). Colours are 32-bit ARGB.
class Hct {
public:
    static Hct fromArgb(quint32 argb);
    // The sRGB colour closest to the request: hue and tone kept, chroma reduced until the
    // colour fits the sRGB gamut.
    static Hct from(double hue, double chroma, double tone);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    double tone() const { return tone_; }
    quint32 toArgb() const { return argb_; }

private:
    Hct(double hue, double chroma, double tone, quint32 argb) : hue_(hue), chroma_(chroma), tone_(tone), argb_(argb) {}
    double hue_;
    double chroma_;
    double tone_;
    quint32 argb_;
};

// The CAM16 appearance of a colour under the standard viewing conditions.
struct Cam16 {
    double hue = 0;
    double chroma = 0;
    double j = 0;

    static Cam16 fromArgb(quint32 argb);
    // The linear sRGB (0..1 per channel, unclamped) of a J, chroma and hue.
    static void toLinearRgb(double j, double chroma, double hue, double rgb[3]);
};

// L* of an ARGB colour, and the relative luminance Y (0..100) of an L*.
double lstarFromArgb(quint32 argb);
double yFromLstar(double lstar);
double lstarFromY(double y);

// All tones of one hue and chroma, made on demand and kept.
class TonalPalette {
public:
    TonalPalette() = default;
    TonalPalette(double hue, double chroma) : hue_(hue), chroma_(chroma) {}
    static TonalPalette fromArgb(quint32 argb);

    double hue() const { return hue_; }
    double chroma() const { return chroma_; }
    quint32 tone(int tone) const;

private:
    double hue_ = 0;
    double chroma_ = 0;
    mutable std::map<int, quint32> cache_;
};

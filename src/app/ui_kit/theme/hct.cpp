/*
 * Converts between sRGB colours and hue, chroma and tone, where hue and chroma come from the CAM16
 * colour model and tone is CIE L*. Reading a colour goes from argb through linear RGB and XYZ to
 * both measures. Making one runs backwards: Hct::from turns the tone into a target luminance,
 * searches for the CAM16 lightness J that reaches it, and lowers the chroma when sRGB cannot show
 * the result. TonalPalette fixes a hue and chroma and remembers each tone it has made.
 */
#include "ui_kit/theme/hct.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kPi = std::numbers::pi;
// The share of white's luminance, equal to L* 8, at which L* changes from a straight line to a
// cube root.
constexpr double kEpsilon = 216.0 / 24389.0;
constexpr double kKappa = 24389.0 / 27.0;

constexpr double kSrgbToXyz[3][3] = {
    {0.41233895, 0.35762064, 0.18051042},
    {0.2126, 0.7152, 0.0722},
    {0.01932141, 0.11916382, 0.95034478},
};
constexpr double kXyzToSrgb[3][3] = {
    {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
    {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
    {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
};
constexpr double kXyzToCone[3][3] = {
    {0.401288, 0.650173, -0.051461},
    {-0.250268, 1.204414, 0.045854},
    {-0.002079, 0.048952, 0.953127},
};
constexpr double kConeToXyz[3][3] = {
    {1.8620678, -1.0112547, 0.14918678},
    {0.38752654, 0.62144744, -0.00897398},
    {-0.01584150, -0.03412294, 1.0499644},
};
constexpr double kWhite[3] = {95.047, 100.0, 108.883};

// out must not be the same array as v, since out[0] is written before the later rows read v[0].
void multiply(const double m[3][3], const double v[3], double out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

double linearize(int channel) {
    const double c = channel / 255.0;
    return c <= 0.040449936 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Takes 0..1 and clamps first, so values just outside become 0 or 255; 0.5 gives 188.
int delinearize(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double v = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return std::clamp(static_cast<int>(std::lround(v * 255.0)), 0, 255);
}

quint32 argbFromLinear(const double rgb[3]) {
    return 0xFF000000u | (quint32(delinearize(rgb[0])) << 16) | (quint32(delinearize(rgb[1])) << 8) |
           quint32(delinearize(rgb[2]));
}

void xyzFromArgb(quint32 argb, double xyz[3]) {
    // Scaled to 0..100 so that white has Y = 100, as in kWhite; the alpha byte is ignored.
    const double linear[3] = {linearize((argb >> 16) & 0xFF) * 100, linearize((argb >> 8) & 0xFF) * 100,
                              linearize(argb & 0xFF) * 100};
    multiply(kSrgbToXyz, linear, xyz);
}

double sanitizeDegrees(double degrees) {
    // fmod keeps the sign, so -30 stays -30 and is then lifted to 330; 725 becomes 5.
    degrees = std::fmod(degrees, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double signum(double v) { return v < 0 ? -1.0 : v > 0 ? 1.0 : 0.0; }

// The standard viewing conditions: D65 white, a mid-grey (L* 50) background, average surround,
// adapting luminance of 200/pi times the background's relative luminance.
struct ViewingConditions {
    // Both conversion directions read these values, and toLinearRgb undoes fromArgb only because
    // they are the same.
    double n, aw, nbb, ncb, c, nc, fl, flRoot, z;
    double rgbD[3];

    ViewingConditions() {
        const double adaptingLuminance = (200.0 / kPi) * yFromLstar(50.0) / 100.0;
        const double backgroundY = yFromLstar(50.0);
        double coneWhite[3];
        multiply(kXyzToCone, kWhite, coneWhite);
        const double f = 1.0;  // average surround
        c = 0.69;
        nc = f;
        // The degree of adaptation to the white, about 0.845 here; 1 would scale white's cone
        // responses to exactly 100.
        double d = f * (1.0 - (1.0 / 3.6) * std::exp((-adaptingLuminance - 42.0) / 92.0));
        d = std::clamp(d, 0.0, 1.0);
        for (int i = 0; i < 3; ++i) rgbD[i] = d * (100.0 / coneWhite[i]) + 1.0 - d;
        const double k = 1.0 / (5.0 * adaptingLuminance + 1.0);
        const double k4 = k * k * k * k;
        const double k4f = 1.0 - k4;
        fl = k4 * adaptingLuminance + 0.1 * k4f * k4f * std::cbrt(5.0 * adaptingLuminance);
        flRoot = std::pow(fl, 0.25);
        n = backgroundY / kWhite[1];
        z = 1.48 + std::sqrt(n);
        nbb = 0.725 / std::pow(n, 0.2);
        ncb = nbb;
        double adapted[3];
        for (int i = 0; i < 3; ++i) {
            const double factor = std::pow(fl * rgbD[i] * coneWhite[i] / 100.0, 0.42);
            adapted[i] = 400.0 * factor / (factor + 27.13);
        }
        // White's own response. J is measured against it, so a colour with an equal response gets
        // J = 100.
        aw = (2.0 * adapted[0] + adapted[1] + 0.05 * adapted[2]) * nbb;
    }
};

const ViewingConditions& viewing() {
    static const ViewingConditions conditions;
    return conditions;
}

bool inGamut(const double rgb[3]) {
    // Absorbs rounding from the matrices and the search: 1.00005 still passes, and delinearize
    // clamps it.
    constexpr double tolerance = 1e-4;
    for (int i = 0; i < 3; ++i)
        if (rgb[i] < -tolerance || rgb[i] > 1.0 + tolerance) return false;
    return true;
}

double luminance(const double rgb[3]) { return (0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]) * 100.0; }

// The J at which a hue and chroma reach the relative luminance y; fills rgb with that colour.
void solveForY(double hue, double chroma, double y, double rgb[3]) {
    // Bisection relies on luminance rising with J. Sixty halvings shrink the range of 150 to about
    // 1e-16, far finer than one channel step.
    double lo = 0.0;
    double hi = 150.0;
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        Cam16::toLinearRgb(mid, chroma, hue, rgb);
        if (luminance(rgb) < y) lo = mid;
        else hi = mid;
    }
    Cam16::toLinearRgb((lo + hi) / 2, chroma, hue, rgb);
}
}  // namespace

// For L* 50, ft is 0.569 and its cube 0.184, so Y is about 18.4.
double yFromLstar(double lstar) {
    const double ft = (lstar + 16.0) / 116.0;
    const double ft3 = ft * ft * ft;
    return 100.0 * (ft3 > kEpsilon ? ft3 : (116.0 * ft - 16.0) / kKappa);
}

double lstarFromY(double y) {
    const double yn = y / 100.0;
    const double f = yn > kEpsilon ? std::cbrt(yn) : (kKappa * yn + 16.0) / 116.0;
    return 116.0 * f - 16.0;
}

// Tone rests on Y alone, which is why solveForY can hold a tone by matching luminance.
double lstarFromArgb(quint32 argb) {
    double xyz[3];
    xyzFromArgb(argb, xyz);
    return lstarFromY(xyz[1]);
}

Cam16 Cam16::fromArgb(quint32 argb) {
    const ViewingConditions& vc = viewing();
    double xyz[3];
    xyzFromArgb(argb, xyz);
    double cone[3];
    multiply(kXyzToCone, xyz, cone);
    double adapted[3];
    for (int i = 0; i < 3; ++i) {
        const double d = vc.rgbD[i] * cone[i];
        // The sign is taken off before pow, which gives NaN for a negative base with a fractional
        // exponent, and put back on the next line.
        const double factor = std::pow(vc.fl * std::abs(d) / 100.0, 0.42);
        adapted[i] = signum(d) * 400.0 * factor / (factor + 27.13);
    }
    const double a = (11.0 * adapted[0] - 12.0 * adapted[1] + adapted[2]) / 11.0;
    const double b = (adapted[0] + adapted[1] - 2.0 * adapted[2]) / 9.0;
    const double u = (20.0 * adapted[0] + 20.0 * adapted[1] + 21.0 * adapted[2]) / 20.0;
    const double p2 = (40.0 * adapted[0] + 20.0 * adapted[1] + adapted[2]) / 20.0;
    const double hue = sanitizeDegrees(std::atan2(b, a) * 180.0 / kPi);
    const double ac = p2 * vc.nbb;
    const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
    // The cosine repeats every 360 degrees, so eHue equals the one in toLinearRgb, which does
    // without this shift.
    const double huePrime = hue < 20.14 ? hue + 360.0 : hue;
    const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
    const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
    const double t = p1 * std::hypot(a, b) / (u + 0.305);
    const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    return Cam16{hue, alpha * std::sqrt(j / 100.0), j};
}

// Undoes fromArgb step by step. The arguments run J, chroma, hue, the reverse of the Cam16 value's
// order. The result is left unclamped, since inGamut has to see values outside 0..1.
void Cam16::toLinearRgb(double j, double chroma, double hue, double rgb[3]) {
    const ViewingConditions& vc = viewing();
    // Avoids dividing by zero at J = 0; an alpha of 0 makes t, gamma, a and b 0 and leaves a grey.
    const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
    const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
    const double hRad = hue * kPi / 180.0;
    const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
    const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double p2 = ac / vc.nbb;
    const double hSin = std::sin(hRad);
    const double hCos = std::cos(hRad);
    const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
    const double a = gamma * hCos;
    const double b = gamma * hSin;
    const double adapted[3] = {(460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0,
                               (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0,
                               (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0};
    double cone[3];
    for (int i = 0; i < 3; ++i) {
        // Inverts 400 * x / (x + 27.13), so 200 gives 27.13. Past 400 the quotient turns negative,
        // and the max keeps pow from returning NaN.
        const double base = std::max(0.0, 27.13 * std::abs(adapted[i]) / (400.0 - std::abs(adapted[i])));
        cone[i] = signum(adapted[i]) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42) / vc.rgbD[i];
    }
    double xyz[3];
    multiply(kConeToXyz, cone, xyz);
    const double scaled[3] = {xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
    multiply(kXyzToSrgb, scaled, rgb);
}

Hct Hct::fromArgb(quint32 argb) {
    const Cam16 cam = Cam16::fromArgb(argb);
    return Hct(cam.hue, cam.chroma, lstarFromArgb(argb), argb | 0xFF000000u);
}

Hct Hct::from(double hue, double chroma, double tone) {
    hue = sanitizeDegrees(hue);
    // Only black or white fits at the ends of the tone range, and without chroma the hue has no
    // effect, so the search is skipped.
    if (tone <= 0.0001 || tone >= 99.9999 || chroma < 0.0001) {
        const double grey = yFromLstar(std::clamp(tone, 0.0, 100.0)) / 100.0;
        const double rgb[3] = {grey, grey, grey};
        return fromArgb(argbFromLinear(rgb));
    }
    const double y = yFromLstar(tone);
    double rgb[3];
    solveForY(hue, chroma, y, rgb);
    if (!inGamut(rgb)) {
        // Bisect on chroma: the largest chroma at this hue and tone that stays in gamut.
        double lo = 0.0;
        double hi = chroma;
        // Starts as the grey of the same luminance, which is the answer if no probed chroma fits.
        double best[3] = {y / 100.0, y / 100.0, y / 100.0};
        for (int i = 0; i < 30; ++i) {
            const double mid = (lo + hi) / 2;
            // Each probe is solved for the same y, so the tone holds while only chroma gives way.
            solveForY(hue, mid, y, rgb);
            if (inGamut(rgb)) {
                lo = mid;
                std::copy(rgb, rgb + 3, best);
            } else {
                hi = mid;
            }
        }
        // rgb holds the last probe, which may be out of gamut, so the last one that fitted is put
        // back.
        std::copy(best, best + 3, rgb);
    }
    // Measured again from the rounded argb, so the chroma reported can be lower than the one asked
    // for.
    return fromArgb(argbFromLinear(rgb));
}

TonalPalette TonalPalette::fromArgb(quint32 argb) {
    const Hct hct = Hct::fromArgb(argb);
    return TonalPalette(hct.hue(), hct.chroma());
}

quint32 TonalPalette::tone(int tone) const {
    const auto it = cache_.find(tone);
    // A miss can cost 31 runs of solveForY, hence the cache. This const method writes it without a
    // lock, so threads sharing a palette must synchronise their calls.
    if (it != cache_.end()) return it->second;
    const quint32 argb = Hct::from(hue_, chroma_, tone).toArgb();
    cache_.emplace(tone, argb);
    return argb;
}

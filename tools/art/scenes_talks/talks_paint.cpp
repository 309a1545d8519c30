/*
 * Draws the art of a talk scene with code: rooms, offices, icons, card parts and animated people.
 * Two entry points do the work, and both read what to draw from a file name: paintPicture chooses
 * a painter for a whole picture, while paintFrame builds one animation frame of a person. A person
 * comes from a row of kLooks found by lookOf, is posed by poseFor and painted by person, which the
 * card portraits use as well. Painters write straight onto the canvas they are given, so later
 * shapes cover earlier ones and the order of calls inside them is part of the picture. Positions,
 * colours and patterns come from arguments and fixed formulas, with no random numbers, so the same
 * name and size give the same shapes on each run.
 */
#include "talks_paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using tg::Canvas;
using tg::PointF;
using tg::Rgba;
using tg::rgb;

namespace talks_art {
namespace {

constexpr float kPi = 3.14159265f;

// Positive t is used for lit sides and negative t for shadowed ones, so this relies on tg::lighten
// accepting both signs.
Rgba shade(Rgba c, float t) { return tg::lighten(c, t); }
// Replaces the alpha instead of scaling it. The colour is passed by value, so the caller's copy
// stays opaque.
Rgba rgba(Rgba c, uint8_t alpha) {
    c.a = alpha;
    return c;
}

// ---- People ----

struct Look {
    // The key lookOf compares with the first part of a frame name; portraits build theirs as "e"
    // plus a digit.
    const char* who;
    uint32_t skin, hair, top, bottom, shoes;
    // Styles 0 and 1 share the default branch in person; 1 also gets a block of hair painted
    // behind the shoulders before the torso.
    int hairStyle; // 0 short, 1 long, 2 receding, 3 bun, 4 cap
    bool glasses, beard, tie, skirt;
    // With hairStyle 4 this also colours the cap, so cap and collar match.
    uint32_t accent; // tie, scarf or badge
    // It widens the hips and thickens the arms too. Height, head size and arm length do not depend
    // on it.
    float build;     // shoulder width factor
};

// Rows are filled by position, so a new field in Look must be added at the same place in each row.
// The rows e0 to e7 must all stay: paintPicture dereferences the result of lookOf for those keys
// without a null test.
const Look kLooks[] = {
    {"qul", 0xE2B48E, 0x4A3526, 0x3B4A5E, 0x2E3440, 0x1E1A18, 2, false, true, true, false, 0x9C2B2B, 1.12f},
    {"yrw", 0xF0C8A8, 0xB88A4A, 0x2F6F73, 0x34383F, 0x3A2A22, 1, true, false, false, true, 0xE8C35A, 0.92f},
    {"osn", 0xD9A683, 0x9A9A9A, 0x1F2A3A, 0x1F2A3A, 0x101010, 2, true, false, true, false, 0x2E6B3A, 1.08f},
    {"e0", 0xE8BE98, 0x6B4A2E, 0x7A9A4A, 0x4A4038, 0x2A2018, 0, false, false, false, false, 0xD8D0A0, 1.0f},
    {"e1", 0xF0CDB0, 0x2A2020, 0x5A4A78, 0x2E2E38, 0x181818, 3, false, false, false, true, 0xC8A040, 0.92f},
    {"e2", 0xC99574, 0x3A2A1C, 0xB0503A, 0x38404A, 0x221A16, 1, false, false, false, true, 0xF0E0C0, 0.9f},
    {"e3", 0xE6B890, 0x8A8A8A, 0x46505C, 0x2A2E34, 0x141414, 2, true, false, true, false, 0x3A5A9A, 1.05f},
    {"e4", 0xDDAA80, 0x5A3A22, 0x4E6A3A, 0x3E4A2E, 0x2A2418, 4, false, true, false, false, 0x2E4A22, 1.08f},
    {"e5", 0xF2CFB2, 0xC07A3A, 0xC89A3A, 0x5A4A3A, 0x3A2A1E, 1, false, false, false, false, 0x8A5A2A, 0.92f},
    {"e6", 0xD09A72, 0x1E1A16, 0x4A5236, 0x3A4028, 0x141410, 0, false, false, false, false, 0x22281A, 1.15f},
    {"e7", 0xEAC0A0, 0x3C2C20, 0xD8D2C4, 0x4A4A52, 0x2A2420, 0, true, true, false, false, 0xC87A2A, 1.0f},
};

// The returned pointer refers to the static table, so it stays valid and nobody frees it. An
// unknown key gives nullptr, which paintFrame uses to reject a name.
const Look* lookOf(const std::string& who) {
    for (const Look& l : kLooks)
        if (who == l.who) return &l;
    return nullptr;
}

// The defaults describe someone standing still with the arms slightly away from the body. poseFor
// starts from them and changes just the fields its action needs.
struct Pose {
    // Offsets are relative to the head radius r that person computes: headDx counts in units of 2r
    // and headDy in units of r, positive downwards. turn and breathe lie between -1 and 1 and are
    // scaled down to small shifts when drawn.
    float headDx = 0, headDy = 0, turn = 0, breathe = 0;
    bool mouthOpen = false, blink = false;
    // Arm angles from straight down, outward positive (radians): upper arm and forearm.
    float rightUpper = 0.12f, rightFore = 0.05f, leftUpper = 0.12f, leftFore = 0.05f;
    // Props to be drawn by person: the clipboard at a fixed place on the chest, the phone at the
    // point where the right hand ends up.
    bool clipboard = false, phone = false;
};

// An action that matches no branch is not an error: the default pose comes back and the figure
// simply stands.
Pose poseFor(const std::string& action, int frame, int frames) {
    Pose p;
    // Dividing by frames and not by frames - 1 keeps the loop smooth: with 8 frames t runs from 0
    // to 0.875, and the next step is frame 0 again, so no position is shown twice.
    const float t = frames > 1 ? float(frame) / float(frames) : 0.0f;
    // wave makes a full swing both ways and hump a single rise and return. With 8 frames wave is 1
    // at frame 2 and -1 at frame 6, while hump peaks with 1 at frame 4 and does not go below 0.
    const float wave = std::sin(2 * kPi * t), hump = std::sin(kPi * t);
    if (action == "breathe" || action == "rest") {
        p.breathe = wave;
        // One blink in each breath, so a figure that only breathes still looks alive.
        p.blink = frames >= 6 && frame == frames / 2;
    } else if (action == "look") {
        // The face slides one way in the first half of the loop and the other way in the second,
        // and the head leans along by at most 0.16 r.
        p.turn = wave;
        p.headDx = wave * 0.08f;
    } else if (action == "gesture") {
        // At the peak the upper arm is at 1.22 and the forearm at 2.25 radians. The second is
        // beyond a quarter turn (1.57), so the hand rises above the elbow. At frame 0 both angles
        // equal the defaults of Pose, so the action starts from the idle stance.
        p.rightUpper = 0.12f + hump * 1.1f;
        p.rightFore = 0.05f + hump * 2.2f;
        p.turn = hump * 0.3f;
    } else if (action == "nod") {
        // hump is not negative here, so the head dips by up to 0.22 r and comes back without ever
        // rising above its normal place.
        p.headDy = hump * 0.22f;
    } else if (action == "talk") {
        // The mouth opens on odd frames. An even frame count keeps the alternation across the
        // loop; with an odd count two closed frames meet where it restarts.
        p.mouthOpen = frame % 2 == 1;
        p.rightUpper = 0.3f + 0.25f * (0.5f + 0.5f * wave);
        // The forearm swings between 0.9 and 1.9 radians, so the hand passes from below the elbow
        // to above it while the upper arm moves only from 0.3 to 0.55.
        p.rightFore = 1.4f + 0.5f * wave;
        p.headDx = 0.03f * wave;
    } else if (action == "type" || action == "write") {
        p.clipboard = true;
        p.rightUpper = 0.2f;
        // Twice the frequency of wave, so the hand makes two strokes in each loop. The frame count
        // matters: with 2 or 4 frames each sample falls on a zero of the sine and the hand would
        // not move, while 8 frames reach both extremes.
        p.rightFore = 1.9f + 0.25f * std::sin(4 * kPi * t);
        p.leftUpper = 0.2f;
        p.leftFore = 1.75f;
        p.headDy = 0.08f;
    } else if (action == "phone") {
        p.phone = true;
        p.rightUpper = 0.6f;
        // The forearm is almost upright at 2.9 radians, which brings the hand back up to about
        // shoulder level.
        p.rightFore = 2.9f;
        // The mouth opens on one frame in three (1, 4, 7 and so on), a slower rhythm than in talk.
        p.mouthOpen = frame % 3 == 1;
    } else if (action == "stretch") {
        // At the peak the angles are 2.72 and 2.85 radians, close to half a turn, so both arms
        // point nearly straight up. With hump at 0 they fall back to the defaults of Pose.
        p.rightUpper = p.leftUpper = hump * 2.6f + 0.12f;
        p.rightFore = p.leftFore = hump * 2.8f + 0.05f;
        p.breathe = hump;
    }
    return p;
}

// Draws a sleeve in two segments with a hand at the end. Both angles are measured from straight
// down, so the forearm angle is absolute and not relative to the upper arm; changing upper alone
// moves the hand but does not turn the forearm. side is 1 or -1 and mirrors the arm, so one set of
// angles serves both.
void arm(Canvas& c, float sx, float sy, float side, float upper, float fore, float len, float width, Rgba sleeve,
         Rgba skin, PointF* handOut = nullptr) {
    // Because angles start at straight down, sine gives the sideways part and cosine the downward
    // part: angle 0 puts the elbow len below the shoulder, a quarter turn puts it len out to the
    // side.
    const float ex = sx + side * std::sin(upper) * len, ey = sy + std::cos(upper) * len;
    const float hx = ex + side * std::sin(fore) * len * 0.9f, hy = ey + std::cos(fore) * len * 0.9f;
    c.line(sx, sy, ex, ey, sleeve, width);
    // Rounds the elbow, where two thick lines meeting at an angle would leave a notch.
    c.fillCircle(ex, ey, width * 0.5f, sleeve);
    c.line(ex, ey, hx, hy, sleeve, width * 0.9f);
    c.fillCircle(hx, hy, width * 0.55f, skin);
    if (handOut) *handOut = {hx, hy};
}

// A standing person, feet at (fx, fy), height h.
void person(Canvas& c, const Look& L, const Pose& p, float fx, float fy, float h) {
    // The figure is painted from back to front: legs, hair behind the shoulders, torso, collar,
    // neck, head, hair, beard, face, arms. Moving a step changes what covers what.
    const Rgba skin = rgb(L.skin), hair = rgb(L.hair), top = rgb(L.top), bottom = rgb(L.bottom), shoes = rgb(L.shoes);
    // Body measures are fractions of h, so one routine serves small frames and large portraits.
    // With h 100 and build 1 the shoulders are 25 wide, the hips 17, the shoulder line lies 80
    // above the feet and the head centre 89.5.
    const float sw = 0.25f * h * L.build, hipW = 0.17f * h * L.build;
    // Breathing lifts the shoulder line but not the hip line, so the torso stretches a little
    // while the legs and feet stay planted.
    const float ys = fy - 0.80f * h - p.breathe * 0.006f * h, yh = fy - 0.47f * h;
    const float r = 0.066f * h;
    // The head rises by less than the shoulders do with each breath, 0.004 h against 0.006 h, so
    // the neck shortens slightly.
    const float hcx = fx + p.headDx * r * 2, hcy = fy - 0.895f * h + p.headDy * r - p.breathe * 0.004f * h;
    // Legs and shoes.
    if (L.skirt) {
        // The skirt ends 0.2 h above the feet, and the bare legs drawn next start exactly there.
        c.fillPolygon({{fx - hipW * 0.55f, yh}, {fx + hipW * 0.55f, yh}, {fx + hipW * 0.75f, fy - 0.2f * h},
                       {fx - hipW * 0.75f, fy - 0.2f * h}},
                      bottom);
        c.line(fx - hipW * 0.25f, fy - 0.2f * h, fx - hipW * 0.28f, fy - 0.02f * h, shade(skin, -0.1f), 0.045f * h);
        c.line(fx + hipW * 0.25f, fy - 0.2f * h, fx + hipW * 0.28f, fy - 0.02f * h, shade(skin, -0.2f), 0.045f * h);
    } else {
        // Each trouser leg is its own polygon, which leaves a narrow gap between them; the left
        // one is lighter because the light comes from that side.
        c.fillPolygon({{fx - hipW * 0.5f, yh}, {fx - 0.01f * h, yh + 0.04f * h}, {fx - 0.03f * h, fy - 0.02f * h},
                       {fx - hipW * 0.55f, fy - 0.02f * h}},
                      shade(bottom, 0.08f));
        c.fillPolygon({{fx + 0.01f * h, yh + 0.04f * h}, {fx + hipW * 0.5f, yh}, {fx + hipW * 0.55f, fy - 0.02f * h},
                       {fx + 0.03f * h, fy - 0.02f * h}},
                      shade(bottom, -0.12f));
    }
    c.fillEllipse(fx - hipW * 0.4f, fy - 0.012f * h, 0.055f * h, 0.02f * h, shoes);
    c.fillEllipse(fx + hipW * 0.4f, fy - 0.012f * h, 0.055f * h, 0.02f * h, shade(shoes, 0.1f));
    // Long hair falls behind the shoulders.
    if (L.hairStyle == 1) c.fillRoundRect(int(hcx - r * 1.05f), int(hcy - r * 0.4f), int(r * 2.1f), int(r * 2.4f), r * 0.8f, hair);
    // Torso: lit from the left.
    const std::vector<PointF> torso = {{fx - sw / 2, ys + 0.02f * h}, {fx - sw * 0.3f, ys - 0.005f * h},
                                       {fx + sw * 0.3f, ys - 0.005f * h}, {fx + sw / 2, ys + 0.02f * h},
                                       {fx + hipW * 0.56f, yh + 0.01f * h}, {fx - hipW * 0.56f, yh + 0.01f * h}};
    // The plain torso goes down first, then a shaded and a lit polygon on top. They reuse its
    // outer corner points, so a change to the torso outline has to be repeated in them.
    c.fillPolygon(torso, top);
    c.fillPolygon({{fx + sw * 0.08f, ys}, {fx + sw / 2, ys + 0.02f * h}, {fx + hipW * 0.56f, yh + 0.01f * h},
                   {fx + 0.02f * h, yh + 0.01f * h}},
                  shade(top, -0.15f));
    c.fillPolygon({{fx - sw / 2, ys + 0.02f * h}, {fx - sw * 0.3f, ys}, {fx - sw * 0.25f, yh}, {fx - hipW * 0.56f, yh + 0.01f * h}},
                  shade(top, 0.12f));
    // Collar, shirt and tie or scarf.
    c.fillPolygon({{fx - 0.035f * h, ys - 0.004f * h}, {fx + 0.035f * h, ys - 0.004f * h}, {fx, ys + 0.09f * h}},
                  rgb(0xF4F1EA));
    if (L.tie) c.fillPolygon({{fx - 0.01f * h, ys + 0.01f * h}, {fx + 0.01f * h, ys + 0.01f * h}, {fx + 0.014f * h, ys + 0.12f * h},
                              {fx, ys + 0.14f * h}, {fx - 0.014f * h, ys + 0.12f * h}},
                             rgb(L.accent));
    else c.fillEllipse(fx, ys + 0.012f * h, 0.045f * h, 0.014f * h, rgb(L.accent));
    c.line(fx, ys + 0.1f * h, fx, yh, shade(top, -0.3f), 1.0f);
    // Neck and head.
    c.fillRoundRect(int(fx - 0.022f * h), int(hcy + r * 0.6f), int(0.044f * h), int(ys - hcy - r * 0.5f), 3, shade(skin, -0.12f));
    // The neck is already drawn and starts 0.6 r below the head centre, so this ellipse hides its
    // upper end. That overlap keeps head and body joined when the head nods or the chest rises.
    c.fillEllipse(hcx, hcy, r * 0.86f, r, skin);
    c.fillEllipse(hcx + r * 0.35f, hcy + r * 0.1f, r * 0.45f, r * 0.8f, shade(skin, -0.08f));
    // The ears sit at 0.86 r, exactly the half width of the face, so half of each one sticks out.
    // They stay put when the face turns.
    c.fillEllipse(hcx - r * 0.86f, hcy + r * 0.05f, r * 0.14f, r * 0.22f, shade(skin, -0.1f));
    c.fillEllipse(hcx + r * 0.86f, hcy + r * 0.05f, r * 0.14f, r * 0.22f, shade(skin, -0.15f));
    // Hair.
    switch (L.hairStyle) {
    // Receding hair is just two patches at the temples; the crown stays skin and gets its own
    // highlight further down.
    case 2:
        c.fillEllipse(hcx - r * 0.7f, hcy - r * 0.25f, r * 0.22f, r * 0.5f, hair);
        c.fillEllipse(hcx + r * 0.7f, hcy - r * 0.25f, r * 0.22f, r * 0.5f, hair);
        break;
    case 3:
        c.fillEllipse(hcx, hcy - r * 0.55f, r * 0.9f, r * 0.55f, hair);
        c.fillCircle(hcx + r * 0.2f, hcy - r * 1.05f, r * 0.42f, shade(hair, 0.1f));
        break;
    // The cap takes the place of the hair, so no hair is painted for this style. The hair colour
    // still matters, since beard and brows are derived from it.
    case 4:
        c.fillEllipse(hcx, hcy - r * 0.6f, r * 0.95f, r * 0.5f, rgb(L.accent));
        c.fillEllipse(hcx + r * 0.55f, hcy - r * 0.32f, r * 0.7f, r * 0.14f, shade(rgb(L.accent), -0.2f));
        break;
    default:
        c.fillEllipse(hcx, hcy - r * 0.55f, r * 0.92f, r * 0.55f, hair);
        c.fillEllipse(hcx - r * 0.75f, hcy - r * 0.1f, r * 0.2f, r * 0.45f, hair);
        c.fillEllipse(hcx + r * 0.75f, hcy - r * 0.1f, r * 0.2f, r * 0.45f, hair);
        break;
    }
    // A sheen on the hair (or the bare crown) where the light from the upper left falls.
    if (L.hairStyle == 2) c.fillEllipse(hcx - r * 0.25f, hcy - r * 0.75f, r * 0.3f, r * 0.12f, rgb(0xFFF4E8, 90));
    else if (L.hairStyle != 4) c.fillEllipse(hcx - r * 0.3f, hcy - r * 0.82f, r * 0.35f, r * 0.1f, rgba(shade(hair, 0.35f), 150));
    // Drawn before the face so the mouth lands on top of it. It follows the turn by 0.1 r, less
    // than the 0.3 r of the features, because it belongs partly to the jaw.
    if (L.beard) {
        c.fillEllipse(hcx + p.turn * r * 0.1f, hcy + r * 0.55f, r * 0.6f, r * 0.42f, shade(hair, 0.05f));
        c.fillEllipse(hcx + p.turn * r * 0.1f - r * 0.15f, hcy + r * 0.5f, r * 0.25f, r * 0.15f, rgba(shade(hair, 0.25f), 120));
    }
    // Face: the features follow the turn.
    const float ex = hcx + p.turn * r * 0.3f;
    const Rgba eye = rgb(0x221A16), brow = shade(hair, -0.15f);
    const float px = std::max(1.0f, r * 0.07f); // the thinnest line that still reads at this size
    // Cheeks and a lit forehead give the head its roundness.
    c.fillEllipse(ex - r * 0.5f, hcy + r * 0.3f, r * 0.2f, r * 0.12f, rgb(0xD8705A, 60));
    c.fillEllipse(ex + r * 0.5f, hcy + r * 0.3f, r * 0.2f, r * 0.12f, rgb(0xD8705A, 50));
    c.fillEllipse(hcx - r * 0.2f, hcy - r * 0.5f, r * 0.4f, r * 0.22f, rgb(0xFFF4E8, 50));
    // One pass for each eye; side mirrors the position about the shifted middle of the face.
    for (float side : {-1.0f, 1.0f}) {
        const float x = ex + side * r * 0.32f, y = hcy - r * 0.05f;
        // Closed eyes are a single stroke in place of white, pupil, glint and lid. The brows are
        // drawn after this choice and appear either way.
        if (p.blink) {
            c.line(x - r * 0.15f, y + r * 0.02f, x + r * 0.15f, y + r * 0.02f, eye, px);
        } else {
            c.fillEllipse(x, y, r * 0.17f, r * 0.12f, rgb(0xF8F4EE));
            // The pupil moves another 0.05 r inside the eye, so at a full turn the gaze is 0.35 r
            // off centre and leads the face.
            c.fillEllipse(x + p.turn * r * 0.05f, y + r * 0.01f, r * 0.09f, r * 0.11f, eye);
            // The lower limit keeps the glint visible in small figures: 0.03 r stays under 0.6
            // until r reaches 20, which is a figure about 300 pixels high.
            c.fillCircle(x + p.turn * r * 0.05f - r * 0.03f, y - r * 0.03f, std::max(0.6f, r * 0.03f), rgb(0xFFFFFF));
            c.line(x - r * 0.18f, y - r * 0.1f, x + r * 0.18f, y - r * 0.11f, shade(skin, -0.35f), px * 0.8f);
        }
        // Brows arch over the eyes.
        c.line(x - r * 0.17f, y - r * 0.2f, x, y - r * 0.27f, brow, std::max(1.0f, r * 0.09f));
        c.line(x, y - r * 0.27f, x + r * 0.17f, y - r * 0.22f, brow, std::max(1.0f, r * 0.09f));
    }
    // The nose: a shadow down its side and a lit tip.
    c.line(ex + r * 0.02f, hcy, ex + r * 0.08f, hcy + r * 0.24f, shade(skin, -0.25f), px);
    c.fillEllipse(ex + r * 0.01f, hcy + r * 0.26f, r * 0.09f, r * 0.06f, shade(skin, -0.12f));
    c.fillCircle(ex - r * 0.02f, hcy + r * 0.23f, std::max(0.6f, r * 0.03f), shade(skin, 0.2f));
    // The rims use the same 0.32 r offset and the same shifted centre as the eyes, so they must
    // change together. Coming after the eyes, they lie over them.
    if (L.glasses) {
        c.strokeEllipse(ex - r * 0.32f, hcy - r * 0.05f, r * 0.24f, r * 0.2f, rgb(0x2A2A2A), std::max(1.0f, r * 0.06f));
        c.strokeEllipse(ex + r * 0.32f, hcy - r * 0.05f, r * 0.24f, r * 0.2f, rgb(0x2A2A2A), std::max(1.0f, r * 0.06f));
        c.line(ex - r * 0.08f, hcy - r * 0.06f, ex + r * 0.08f, hcy - r * 0.06f, rgb(0x2A2A2A), 1.0f);
    }
    // The mouth: open while talking, else a slight smile with a lower lip.
    const Rgba lip = L.skirt ? rgb(0xB04A4A) : rgb(0x9A5A4E);
    if (p.mouthOpen) {
        // The dark opening goes first and the pale strip for the teeth over its upper part.
        c.fillEllipse(ex, hcy + r * 0.5f, r * 0.2f, r * 0.13f, rgb(0x5A2020));
        c.fillEllipse(ex, hcy + r * 0.42f, r * 0.14f, r * 0.04f, rgb(0xF4F0E8));
    } else {
        c.line(ex - r * 0.2f, hcy + r * 0.46f, ex, hcy + r * 0.51f, lip, px);
        c.line(ex, hcy + r * 0.51f, ex + r * 0.2f, hcy + r * 0.46f, lip, px);
        c.fillEllipse(ex, hcy + r * 0.56f, r * 0.1f, r * 0.04f, shade(lip, 0.25f));
    }
    // Arms over the torso.
    const float len = 0.16f * h, w = 0.055f * h * L.build;
    // Filled in by the call for the right arm and read afterwards for the phone, so the phone has
    // to be drawn after that arm.
    PointF hand{};
    arm(c, fx + sw * 0.44f, ys + 0.03f * h, 1.0f, p.leftUpper, p.leftFore, len, w, shade(top, -0.18f), skin);
    // Drawn between the two arms, so the board covers the left arm and the right arm passes in
    // front of it.
    if (p.clipboard) {
        const float bx = fx - 0.02f * h, by = ys + 0.2f * h;
        c.fillRoundRect(int(bx - 0.06f * h), int(by - 0.02f * h), int(0.12f * h), int(0.09f * h), 2, rgb(0x8A6A42));
        c.fillRect(int(bx - 0.05f * h), int(by - 0.01f * h), int(0.1f * h), int(0.07f * h), rgb(0xF6F2E6));
        for (int i = 0; i < 4; ++i)
            c.line(bx - 0.04f * h, by + 0.005f * h + float(i) * 0.014f * h, bx + 0.04f * h, by + 0.005f * h + float(i) * 0.014f * h,
                   rgb(0x8A8A9A), 1.0f);
    }
    // The figure faces the viewer, so its right arm hangs on the left of the picture, with side -1
    // and the lighter sleeve.
    arm(c, fx - sw * 0.44f, ys + 0.03f * h, -1.0f, p.rightUpper, p.rightFore, len, w, shade(top, 0.05f), skin, &hand);
    if (p.phone) c.fillRoundRect(int(hand.x - 0.012f * h), int(hand.y - 0.04f * h), int(0.024f * h), int(0.06f * h), 2, rgb(0x202428));
}

// A dark line round the figure, so it stands out from any room: each clear pixel next to the
// figure takes a darkened copy of its neighbour's colour.
void outline(Canvas& c) {
    // The copy is needed because the loop reads neighbours while it writes. Reading from c itself,
    // a freshly written outline pixel would count as part of the figure and the line would spread
    // to the right and down instead of staying one pixel thick.
    const Canvas src = c;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            // Alpha 128 decides what belongs to the figure. Fainter edge pixels count as clear, so
            // the outline replaces them when they touch a solid one, which gives the figure a hard
            // edge.
            if (src.pixel(x, y).a >= 128) continue;
            const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                // At the border this asks for coordinates such as -1 or the full width, so it
                // depends on Canvas::pixel accepting positions outside the picture.
                const Rgba n = src.pixel(x + dx[k], y + dy[k]);
                if (n.a >= 128) {
                    // A third of each channel keeps the hue: a skin red of 226 becomes 75. The
                    // search stops at the first solid neighbour, in the order right, left, below,
                    // above.
                    c.setPixel(x, y, Rgba{uint8_t(n.r / 3), uint8_t(n.g / 3), uint8_t(n.b / 3), 255});
                    break;
                }
            }
        }
}

// ---- Scenery ----

void conifer(Canvas& c, float x, float base, float h, Rgba col) {
    // Four overlapping tiers from the top down, each wider and darker than the last. They start
    // 0.2 h apart and are 0.32 h tall, so the lowest ends 0.08 h above the base and the trunk
    // shows beneath it.
    for (int i = 0; i < 4; ++i) {
        const float top = base - h + float(i) * h * 0.2f, w = h * (0.18f + 0.08f * float(i));
        c.fillPolygon({{x, top}, {x + w, top + h * 0.32f}, {x - w, top + h * 0.32f}}, shade(col, float(i) * -0.05f));
    }
    // A tree lower than about 17 pixels would get a trunk of width 0 after rounding, hence the
    // minimum of 1.
    c.fillRect(int(x - h * 0.03f), int(base - h * 0.1f), std::max(1, int(h * 0.06f)), int(h * 0.1f), rgb(0x4A3222));
}

// A window onto the taiga: sky, hills, firs; snow when wintry.
void taigaWindow(Canvas& c, int x, int y, int w, int h, bool winter) {
    // x, y, w and h describe the glass. The frame reaches 10 pixels beyond it and the sill 14 to
    // each side, so callers must leave that much wall free.
    c.fillRect(x - 10, y - 10, w + 20, h + 20, rgb(0x6A4A30));
    c.bevelRect(x - 10, y - 10, w + 20, h + 20, 4, rgb(0x7A5838));
    // The view is painted on a canvas of its own so that firs near the edge are cut off at the
    // glass. Painted directly on c, their branches would run over the frame.
    Canvas view(w, h, tg::kTransparent);
    view.gradientRect(0, 0, w, h, rgb(winter ? 0x9FB8D0 : 0x6FA8DC), rgb(winter ? 0xE8EEF2 : 0xD8ECF4));
    std::vector<PointF> hill{{0, float(h) * 0.55f}};
    // Nine points along a sine with an uneven step make a ragged ridge that is the same each time.
    // The two lower corners added next close it into an area that can be filled.
    for (int i = 0; i <= 8; ++i) hill.push_back({float(w) * float(i) / 8.0f, float(h) * (0.42f + 0.1f * std::sin(float(i) * 1.7f))});
    hill.push_back({float(w), float(h)});
    hill.push_back({0, float(h)});
    view.fillPolygon(hill, rgb(winter ? 0xB8C4CE : 0x5E7E8E));
    std::vector<PointF> near{{0, float(h) * 0.7f}};
    for (int i = 0; i <= 10; ++i) near.push_back({float(w) * float(i) / 10.0f, float(h) * (0.62f + 0.06f * std::sin(float(i) * 2.3f + 1))});
    near.push_back({float(w), float(h)});
    near.push_back({0, float(h)});
    view.fillPolygon(near, rgb(winter ? 0xDDE4EA : 0x3E6A3A));
    for (int i = 0; i < 14; ++i) {
        // Stepping by 53 modulo the width scatters the trees without random numbers: for a width
        // of 200 they stand at 0, 53, 106, 159, 12, 65 and so on. The width must not be zero here.
        const float tx = float((i * 53) % w), base = float(h) * (0.78f + 0.04f * float(i % 3));
        conifer(view, tx, base, float(h) * (0.22f + 0.05f * float(i % 4)), rgb(winter ? 0x2E4A3A : 0x1E4A2A));
    }
    c.blit(view, x, y);
    // The glazing bars follow the blit because the view would otherwise cover them.
    c.fillRect(x + w / 2 - 4, y, 8, h, rgb(0x6A4A30));
    c.fillRect(x, y + h / 2 - 4, w, 8, rgb(0x6A4A30));
    c.fillRect(x - 14, y + h + 6, w + 28, 10, rgb(0x8A6A48));
}

void bookshelf(Canvas& c, int x, int y, int w, int h) {
    c.fillRect(x, y, w, h, rgb(0x5A3A24));
    c.bevelRect(x, y, w, h, 3, rgb(0x6A4630));
    const uint32_t books[] = {0x8A2A2A, 0x2A4A7A, 0x3A6A3A, 0xC89A3A, 0x6A3A6A, 0x2A6A6A, 0xA85A2A, 0xE0D8C0};
    // About one shelf for each 70 pixels of height, and at least one for a low case; this also
    // keeps the divisions below away from zero. A height of 270 gives 3 shelves with 74 pixels of
    // room for books on each.
    const int shelves = std::max(1, h / 70);
    for (int s = 0; s < shelves; ++s) {
        const int sy = y + 8 + s * (h - 16) / shelves, sh = (h - 16) / shelves - 10;
        c.fillRect(x + 6, sy + sh, w - 12, 6, rgb(0x7A5234));
        int bx = x + 8;
        // Runs until the row is full and not for a fixed number of books, since their widths vary.
        for (int i = 0; bx < x + w - 14; ++i) {
            // Widths from 8 to 16 and heights up to 13 below the full room, derived from the
            // indices so the row looks irregular but repeats exactly. The first three books on the
            // top shelf are 8, 15 and 13 wide.
            const int bw = 8 + (i * 7 + s * 3) % 9, bh = sh - (i * 5 + s) % 14;
            // Shifting by three colours for each shelf keeps equal colours from lining up in
            // columns.
            c.fillRect(bx, sy + sh - bh, bw, bh, rgb(books[size_t((i + s * 3) % 8)]));
            c.fillRect(bx + 1, sy + sh - bh + 4, bw - 2, 2, rgb(0xE8D8A0, 160));
            bx += bw + 1;
        }
    }
}

// x and y give the top left corner of the table top. The papers rise 7 pixels above y and a
// monitor 50, so there must be room above a desk as well.
void desk(Canvas& c, int x, int y, int w, int h, bool monitor) {
    c.fillRect(x + 6, y + 14, 8, h - 14, rgb(0x4A3222));
    c.fillRect(x + w - 14, y + 14, 8, h - 14, rgb(0x4A3222));
    c.fillRect(x + 4, y + 14, w - 8, h / 2, rgb(0x6A4A30));
    c.bevelRect(x + 4, y + 14, w - 8, h / 2, 2, rgb(0x6A4A30));
    c.fillRoundRect(x, y, w, 16, 3, rgb(0x9A7048));
    c.fillRect(x, y, w, 4, rgb(0xB8906A));
    if (monitor) {
        c.fillRect(x + w / 2 - 30, y - 50, 60, 42, rgb(0x2A2E34));
        c.gradientRect(x + w / 2 - 26, y - 46, 52, 34, rgb(0x4A8AB8), rgb(0x2A5A7A));
        c.fillRect(x + w / 2 - 6, y - 8, 12, 8, rgb(0x3A3E44));
    }
    c.fillRect(x + 14, y - 4, 34, 5, rgb(0xF4F0E4));
    c.fillRect(x + 18, y - 7, 30, 4, rgb(0xE8E2D2));
}

void plant(Canvas& c, float x, float base, float h) {
    c.fillPolygon({{x - h * 0.16f, base - h * 0.28f}, {x + h * 0.16f, base - h * 0.28f}, {x + h * 0.12f, base}, {x - h * 0.12f, base}},
                  rgb(0xA8583A));
    for (int i = 0; i < 9; ++i) {
        // The nine leaves fan from -1.3 to 1.26 radians about the vertical. The middle ones reach
        // about 0.98 h above the base, so h is close to the height of the whole plant with its
        // pot.
        const float a = -1.3f + float(i) * 0.32f;
        c.line(x, base - h * 0.28f, x + std::sin(a) * h * 0.45f, base - h * 0.28f - std::cos(a) * h * 0.7f,
               rgb(i % 2 ? 0x3A7A3A : 0x2E6A30), h * 0.06f);
    }
}

void leopardFace(Canvas& c, float cx, float cy, float r) {
    c.fillEllipse(cx - r * 0.7f, cy - r * 0.75f, r * 0.28f, r * 0.3f, rgb(0xC88A3A));
    c.fillEllipse(cx + r * 0.7f, cy - r * 0.75f, r * 0.28f, r * 0.3f, rgb(0xC88A3A));
    c.fillEllipse(cx, cy, r, r * 0.9f, rgb(0xE0A050));
    c.fillEllipse(cx, cy + r * 0.35f, r * 0.5f, r * 0.4f, rgb(0xF4E2C0));
    // Twelve steps of 0.52 radians go almost once round the head, alternating between 0.55 r and
    // 0.75 r from the middle and flattened to suit its shape. Eyes and nose follow so that no spot
    // covers them.
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 0.52f, d = r * (0.55f + 0.2f * float(i % 2));
        c.strokeEllipse(cx + std::cos(a) * d, cy - r * 0.1f + std::sin(a) * d * 0.7f, r * 0.09f, r * 0.08f, rgb(0x3A2616),
                        std::max(1.0f, r * 0.04f));
    }
    c.fillEllipse(cx - r * 0.35f, cy - r * 0.15f, r * 0.12f, r * 0.08f, rgb(0x6A8A3A));
    c.fillEllipse(cx + r * 0.35f, cy - r * 0.15f, r * 0.12f, r * 0.08f, rgb(0x6A8A3A));
    c.fillPolygon({{cx - r * 0.12f, cy + r * 0.15f}, {cx + r * 0.12f, cy + r * 0.15f}, {cx, cy + r * 0.28f}}, rgb(0x6A3A3A));
}

// Kind 0 is a leopard, 1 a map, and any other value the chart. The dark frame lies 3 pixels
// outside the given rectangle.
void poster(Canvas& c, int x, int y, int w, int h, int kind) {
    c.fillRect(x - 3, y - 3, w + 6, h + 6, rgb(0x2A2A2A));
    if (kind == 0) {
        c.gradientRect(x, y, w, h, rgb(0x2E5A3A), rgb(0x1A3A24));
        leopardFace(c, float(x) + float(w) / 2, float(y) + float(h) * 0.45f, float(std::min(w, h)) * 0.3f);
        c.fillRect(x + 8, y + h - 18, w - 16, 8, rgb(0xE8D8A0));
    } else if (kind == 1) {
        // A map of the reserve: coast, rivers and hatched areas.
        c.fillRect(x, y, w, h, rgb(0xE8E4D0));
        c.fillPolygon({{float(x) + float(w) * 0.7f, float(y)}, {float(x + w), float(y)}, {float(x + w), float(y + h)},
                       {float(x) + float(w) * 0.55f, float(y + h)}, {float(x) + float(w) * 0.62f, float(y) + float(h) * 0.5f}},
                      rgb(0x8AB8D8));
        c.line(float(x) + 10, float(y) + 20, float(x) + float(w) * 0.6f, float(y) + float(h) * 0.7f, rgb(0x4A8AC8), 2.0f);
        for (int i = 0; i < 5; ++i)
            c.fillEllipse(float(x) + float(w) * (0.2f + 0.08f * float(i)), float(y) + float(h) * (0.3f + 0.1f * float(i % 3)),
                          float(w) * 0.07f, float(h) * 0.06f, rgb(0x7AAA6A, 200));
        c.fillCircle(float(x) + float(w) * 0.35f, float(y) + float(h) * 0.5f, 3, rgb(0xC83A2A));
        c.fillCircle(float(x) + float(w) * 0.5f, float(y) + float(h) * 0.35f, 3, rgb(0xC83A2A));
    } else {
        // A chart rising to the right.
        c.fillRect(x, y, w, h, rgb(0xF4F2EA));
        for (int i = 0; i < 6; ++i) {
            // Bars grow from 0.2 to 0.85 of the height less 20, so the tallest stays below the
            // upper edge. A poster 110 high gets bars from about 18 to 76 pixels.
            const int bh = int(float(h - 20) * (0.2f + 0.13f * float(i)));
            // Multiplying before dividing spreads the rounding over the bars: for a width of 90
            // they start at 0, 12, 24, 37, 49 and 61 from the inner edge.
            c.fillRect(x + 8 + i * (w - 16) / 6, y + h - 8 - bh, (w - 16) / 6 - 4, bh, rgb(i % 2 ? 0x3A7AB8 : 0x5AA85A));
        }
    }
}

// Takes any polygon and not a rectangle, so a door in a side wall can be given in perspective.
// Within this function the parameter hides the function of the same name.
void door(Canvas& c, const std::vector<PointF>& outline, Rgba wood) {
    c.fillPolygon(outline, wood);
    std::vector<PointF> inner;
    float cx = 0, cy = 0;
    for (const PointF& p : outline) cx += p.x / float(outline.size()), cy += p.y / float(outline.size());
    // The inner panel is the outline shrunk towards the mean of its corners. A door from x 336 to
    // 448 has its middle at 392, and the panel runs from about 346 to 438.
    for (const PointF& p : outline) inner.push_back({cx + (p.x - cx) * 0.82f, cy + (p.y - cy) * 0.88f});
    c.fillPolygon(inner, shade(wood, 0.12f));
}

// A room: back wall from the top to the floor line, floor boards below in perspective.
void room(Canvas& c, int floorY, Rgba wallTop, Rgba wallBottom, Rgba floor, bool carpet) {
    const int w = c.width(), h = c.height();
    // Wall and floor together fill the whole canvas, so a room has to be painted before anything
    // that stands in it.
    c.gradientRect(0, 0, w, floorY, wallTop, wallBottom);
    c.fillRect(0, floorY - 14, w, 14, shade(wallBottom, -0.25f));
    c.gradientRect(0, floorY, w, h - floorY, shade(floor, 0.08f), shade(floor, -0.2f));
    if (carpet) {
        // Two nested shapes, narrow at the back and wide in front, lie flat in perspective. The
        // lighter one is smaller, which leaves the darker one visible as a border.
        c.fillPolygon({{float(w) * 0.2f, float(floorY) + 30}, {float(w) * 0.8f, float(floorY) + 30}, {float(w) * 0.95f, float(h) - 20},
                       {float(w) * 0.05f, float(h) - 20}},
                      shade(floor, -0.1f));
        c.fillPolygon({{float(w) * 0.23f, float(floorY) + 38}, {float(w) * 0.77f, float(floorY) + 38}, {float(w) * 0.92f, float(h) - 28},
                       {float(w) * 0.08f, float(h) - 28}},
                      shade(floor, 0.06f));
    } else {
        for (int i = -12; i <= 12; ++i) {
            // Seams are 60 apart at the wall and 150 apart at the lower edge, so they spread
            // towards the viewer from a common vanishing point. The outermost start 720 from the
            // middle, beyond the sides of a picture 1024 wide.
            const float x0 = float(w) / 2 + float(i) * 60, x1 = float(w) / 2 + float(i) * 150;
            c.line(x0, float(floorY), x1, float(h), shade(floor, -0.25f), 1.0f);
        }
        for (int k = 1; k < 8; ++k) {
            // Squaring k widens the gaps towards the viewer: on a floor 320 high the cross lines
            // lie 5, 20, 45 and finally 245 below the wall.
            const float y = float(floorY) + float(h - floorY) * (float(k * k) / 64.0f);
            c.line(0, y, float(w), y, shade(floor, -0.18f), 1.0f);
        }
    }
}

void lamp(Canvas& c, float x, float y) {
    c.line(x, 0, x, y - 20, rgb(0x3A3A3A), 2.0f);
    c.fillPolygon({{x - 34, y}, {x + 34, y}, {x + 16, y - 22}, {x - 16, y - 22}}, rgb(0xE8D8A8));
    // The glow is translucent and tints what is already there, so the lamp belongs after the walls
    // and furniture it should light.
    c.radialGradient(int(x - 120), int(y), 240, 120, x, y, 120, rgb(0xFFF4C8, 60), rgb(0xFFF4C8, 0));
}

void paintQuilloRoom(Canvas& c) {
    room(c, 310, rgb(0x8A5E3C), rgb(0x6A4428), rgb(0x7A5A3A), true);
    // Eight panels of 128 span a width of 1024. This room, like the others, uses fixed coordinates
    // and does not scale with the canvas.
    for (int x = 0; x < 1024; x += 128) {
        c.fillRect(x + 8, 24, 112, 120, rgb(0x7A5232));
        c.bevelRect(x + 8, 24, 112, 120, 3, rgb(0x7A5232), false);
        c.fillRect(x + 8, 164, 112, 120, rgb(0x7A5232));
        c.bevelRect(x + 8, 164, 112, 120, 3, rgb(0x7A5232), false);
    }
    taigaWindow(c, 60, 50, 280, 200, false);
    bookshelf(c, 780, 30, 220, 270);
    desk(c, 280, 470, 500, 140, false);
    // This and the next box both end at y 470, the top of the desk. Moving the desk means moving
    // them too.
    c.fillRect(330, 440, 60, 30, rgb(0x3A2A1A));
    c.fillRect(690, 452, 56, 18, rgb(0xD8C8A0));
    plant(c, 120, 640, 190);
    // A log section on the wall: the company's trade.
    c.fillCircle(560, 120, 56, rgb(0xB88A58));
    // Growth rings at radii 8, 16 and so on up to 48; the thicker ring at 56 that follows is the
    // bark.
    for (int i = 1; i < 7; ++i) c.strokeEllipse(560, 120, 56.0f * float(i) / 7.0f, 56.0f * float(i) / 7.0f, rgb(0x8A5E34), 1.5f);
    c.strokeEllipse(560, 120, 56, 56, rgb(0x5A3A1E), 5);
}

void paintYarrowickRoom(Canvas& c) {
    room(c, 410, rgb(0xE8ECEE), rgb(0xC8D0D4), rgb(0x9AA4AA), false);
    // A glass wall onto a city park on the right, a world map behind the officer.
    c.fillRect(640, 30, 370, 370, rgb(0x4A5A66));
    c.gradientRect(650, 40, 350, 350, rgb(0x8ABCE0), rgb(0xDCEAF0));
    // The offset is taken from the top and added to the height, so the towers differ in height but
    // all end at y 390, the lower edge of the glass.
    for (int i = 0; i < 7; ++i) c.fillRect(660 + i * 50, 190 - (i * 37) % 90, 36, 200 + (i * 37) % 90, rgb(0xA8B4BE));
    for (int i = 0; i < 9; ++i) c.fillCircle(660.0f + float(i) * 40, 370, 30, rgb(0x4A8A4A));
    for (int x = 650; x < 1000; x += 88) c.fillRect(x, 40, 4, 350, rgb(0x4A5A66));
    c.fillRect(360, 60, 250, 160, rgb(0x2A3A4A));
    c.fillRect(366, 66, 238, 148, rgb(0x8AB8D8));
    // Each row holds the centre x and y and the two radii as fractions of the 238 by 148 map. The
    // first land mass therefore has its centre near 414, 118.
    const float blobs[][4] = {{0.2f, 0.35f, 0.12f, 0.18f}, {0.45f, 0.3f, 0.1f, 0.2f}, {0.7f, 0.35f, 0.18f, 0.16f},
                              {0.3f, 0.7f, 0.06f, 0.14f}, {0.8f, 0.75f, 0.06f, 0.08f}, {0.5f, 0.6f, 0.07f, 0.15f}};
    for (auto& b : blobs) c.fillEllipse(366 + 238 * b[0], 66 + 148 * b[1], 238 * b[2], 148 * b[3], rgb(0xC8B878));
    c.fillCircle(366 + 238 * 0.78f, 66 + 148 * 0.38f, 4, rgb(0xC83A2A));
    desk(c, 580, 540, 400, 120, true);
    plant(c, 620, 470, 150);
    poster(c, 380, 250, 90, 110, 2);
}

void paintOsnRoom(Canvas& c) {
    room(c, 380, rgb(0x3A4A3E), rgb(0x2A382E), rgb(0x2E5A3E), true);
    for (int x : {40, 200, 900}) {
        // The sideways gradient makes the shaft look round. The base drawn below ends at 380, the
        // floor line passed to room, so both numbers go together.
        c.gradientRect(x, 0, 70, 380, rgb(0xE8E2D6), rgb(0xC8C0B0), tg::Direction::Horizontal);
        c.fillRect(x - 10, 0, 90, 24, rgb(0xD8D0C0));
        c.fillRect(x - 10, 356, 90, 24, rgb(0xD8D0C0));
    }
    c.fillRect(420, 70, 300, 200, rgb(0x8A6A2A));
    c.fillRect(432, 82, 276, 176, rgb(0x3A2E22));
    // Four panels 64 apart cover x 452 to 688, the same span as the gold bar beneath them.
    for (int i = 0; i < 4; ++i) c.fillRect(452 + i * 64, 110, 44, 120, rgb(0x6A5A3A));
    c.fillRect(452, 234, 236, 6, rgb(0xC8A848));
    // The bank's safe and its counter.
    c.fillRoundRect(760, 230, 120, 150, 8, rgb(0x6A7078));
    c.bevelRect(760, 230, 120, 150, 4, rgb(0x6A7078));
    c.strokeEllipse(820, 305, 24, 24, rgb(0xC8C8C8), 4);
    desk(c, 90, 520, 360, 130, false);
    plant(c, 960, 640, 180);
}

// An office: the back wall to the floor line, desks where the advisers stand.
void paintOffice(Canvas& c, int number) {
    // 55 selects the first office; any other number gives the second.
    if (number == 55) {
        room(c, 250, rgb(0xE6DCC8), rgb(0xCFC2A8), rgb(0xA88A64), false);
        // The left wall in perspective with the way out.
        c.fillPolygon({{0, 0}, {110, 40}, {110, 262}, {0, 440}}, rgb(0xD8CCB4));
        // The near edge is 318 high and the far edge 282, so the door follows the slope of the
        // left wall it is set in.
        door(c, {{8, 96}, {80, 118}, {80, 400}, {8, 414}}, rgb(0x8A5E38));
        c.fillCircle(70, 260, 4, rgb(0xD8B048));
        poster(c, 170, 60, 110, 80, 2);
        poster(c, 480, 40, 90, 120, 0);
        taigaWindow(c, 760, 40, 200, 150, true);
        desk(c, 300, 210, 180, 70, true);
        desk(c, 540, 250, 170, 70, true);
        desk(c, 60, 470, 200, 80, false);
        desk(c, 610, 490, 220, 80, true);
        plant(c, 960, 360, 140);
        bookshelf(c, 860, 230, 140, 100);
    } else {
        room(c, 300, rgb(0xD4DCC8), rgb(0xB8C4AA), rgb(0x8A7A5A), false);
        door(c, {{336, 106}, {448, 106}, {448, 300}, {336, 300}}, rgb(0x7A5434));
        c.fillCircle(438, 210, 5, rgb(0xD8B048));
        // The mat starts on the floor line, where the door ends, and widens towards the viewer.
        c.fillPolygon({{320, 300}, {464, 300}, {480, 384}, {304, 384}}, rgb(0x6A5A44));
        poster(c, 60, 50, 200, 150, 1);
        poster(c, 520, 40, 110, 140, 0);
        poster(c, 680, 60, 130, 100, 1);
        taigaWindow(c, 860, 60, 130, 140, false);
        desk(c, 150, 410, 200, 80, true);
        desk(c, 660, 320, 180, 70, false);
        desk(c, 520, 280, 150, 60, true);
        desk(c, 860, 370, 150, 70, false);
        bookshelf(c, 20, 230, 110, 90);
        plant(c, 980, 700, 160);
    }
    // Last in both offices, so its glow falls on the finished room.
    lamp(c, 512, 30);
}

// ---- Window pieces, icons and the card ----

void titleCap(Canvas& c, bool left) {
    const int w = c.width(), h = c.height();
    const Rgba bar = rgb(0xE0D8A0);
    c.fillRoundRect(0, 0, w, h, 8, rgb(0x874B01));
    // The smaller shape over the brown one leaves a border 2 pixels wide; other window and card
    // pieces make their borders in the same way.
    c.fillRoundRect(2, 2, w - 4, h - 4, 7, bar);
    c.gradientRect(4, 4, w - 8, (h - 8) / 2, tg::lighten(bar, 0.3f), bar);
    if (left) {
        // A small ornament in the corner; the title is written from x 17 on.
        c.fillCircle(7, 7, 3, rgb(0xB08A3A));
    } else {
        c.fillRoundRect(14, 4, 30, h - 8, 4, shade(bar, -0.12f));
    }
    // The bar is continued by the plain fill: the inner side stays square.
    if (left) c.fillRect(w - 8, 2, 8, h - 4 - (h - 32), bar);
    else c.fillRect(0, 2, 8, h - 4, bar);
}

void closeButton(Canvas& c, bool down) {
    // The radius comes from the width alone, so the button expects a square canvas.
    const float r = float(c.width()) / 2 - 1;
    c.fillCircle(r + 1, r + 1, r, rgb(0x874B01));
    // Pressing moves the centre of the light down and to the right and darkens both colours; the
    // cross shifts by one pixel as well, which together reads as the button sinking in.
    c.radialGradient(0, 0, c.width(), c.height(), r + (down ? 2 : 0), r - (down ? 0 : 4), r,
                     rgb(down ? 0xC86A3A : 0xF0A060), rgb(down ? 0x8A3A1A : 0xC0602A));
    c.strokeEllipse(r + 1, r + 1, r - 1, r - 1, rgb(0x874B01), 2);
    const float o = down ? 1.0f : 0.0f, k = r * 0.45f;
    c.line(r + 1 - k + o, r + 1 - k + o, r + 1 + k + o, r + 1 + k + o, rgb(0xFFF4E0), 3.5f);
    c.line(r + 1 + k + o, r + 1 - k + o, r + 1 - k + o, r + 1 + k + o, rgb(0xFFF4E0), 3.5f);
}

void icon(Canvas& c, int kind) {
    const float s = float(c.width());
    c.fillRoundRect(0, 0, c.width(), c.height(), 4, rgb(0xFFF4D8));
    c.strokeRoundRect(0, 0, c.width(), c.height(), 4, rgb(0x874B01), 1.5f);
    // Used as the middle in both directions, so an icon has to be square.
    const float m = s / 2;
    switch (kind) {
    case 0: conifer(c, m, s - 3, s - 6, rgb(0x2E6A30)); break;                            // timber
    case 1:                                                                              // foundation: globe
        c.fillCircle(m, m, s * 0.36f, rgb(0x4A8AC8));
        c.fillEllipse(m - 2, m - 2, s * 0.14f, s * 0.2f, rgb(0x5AA85A));
        c.fillEllipse(m + 4, m + 3, s * 0.1f, s * 0.12f, rgb(0x5AA85A));
        break;
    case 2:                                                                              // bank: coin
        c.fillCircle(m, m, s * 0.36f, rgb(0xD8B048));
        c.strokeEllipse(m, m, s * 0.28f, s * 0.28f, rgb(0x9A7A2A), 1.5f);
        c.line(m, m - s * 0.16f, m, m + s * 0.16f, rgb(0x9A7A2A), 2);
        break;
    case 3:                                                                              // ecotourism: binoculars
        // Part of the icon scales with s and part uses fixed pixel offsets, here 5 to each side,
        // so a much larger icon would need those offsets changed.
        c.fillCircle(m - 5, m + 2, s * 0.18f, rgb(0x3A3A3A));
        c.fillCircle(m + 5, m + 2, s * 0.18f, rgb(0x3A3A3A));
        c.fillRect(int(m - 3), int(m - 4), 6, 5, rgb(0x3A3A3A));
        break;
    case 4:                                                                              // corporate: briefcase
        c.fillRoundRect(int(s * 0.18f), int(s * 0.35f), int(s * 0.64f), int(s * 0.45f), 2, rgb(0x7A4A2A));
        c.strokeRoundRect(int(s * 0.38f), int(s * 0.22f), int(s * 0.24f), int(s * 0.16f), 1, rgb(0x7A4A2A), 2);
        break;
    case 5:                                                                              // members: people
        c.fillCircle(m - 4, m - 4, 3.5f, rgb(0x3A6AA8));
        c.fillEllipse(m - 4, m + 5, 5, 5, rgb(0x3A6AA8));
        c.fillCircle(m + 5, m - 3, 3.5f, rgb(0xA85A3A));
        c.fillEllipse(m + 5, m + 6, 5, 5, rgb(0xA85A3A));
        break;
    case 6:                                                                              // government: flag
        c.line(s * 0.28f, s * 0.18f, s * 0.28f, s * 0.85f, rgb(0x4A4A4A), 2);
        c.fillRect(int(s * 0.3f), int(s * 0.2f), int(s * 0.45f), int(s * 0.12f), rgb(0xF4F4F4));
        c.fillRect(int(s * 0.3f), int(s * 0.32f), int(s * 0.45f), int(s * 0.12f), rgb(0x2A5AB8));
        c.fillRect(int(s * 0.3f), int(s * 0.44f), int(s * 0.45f), int(s * 0.12f), rgb(0xC83A2A));
        break;
    case 7: conifer(c, m, s - 3, s - 6, rgb(0x3A7A3A)); break;                            // forest officer
    case 8:                                                                              // food: an ear of grain
        c.line(m, s * 0.85f, m, s * 0.2f, rgb(0x8A6A2A), 1.5f);
        for (int i = 0; i < 4; ++i) {
            c.fillEllipse(m - 3, s * (0.3f + 0.12f * float(i)), 2.5f, 4, rgb(0xD8A83A));
            c.fillEllipse(m + 3, s * (0.3f + 0.12f * float(i)), 2.5f, 4, rgb(0xD8A83A));
        }
        break;
    case 9:                                                                              // commando: shield
        c.fillPolygon({{m, s * 0.12f}, {s * 0.82f, s * 0.25f}, {s * 0.75f, s * 0.62f}, {m, s * 0.9f}, {s * 0.25f, s * 0.62f},
                       {s * 0.18f, s * 0.25f}},
                      rgb(0x4A5A3A));
        c.line(m, s * 0.25f, m, s * 0.75f, rgb(0xE8D8A0), 2);
        break;
    default:                                                                             // leopard specialist: paw
        c.fillEllipse(m, m + 4, s * 0.2f, s * 0.16f, rgb(0x6A3A1A));
        // The two middle toes sit 3 pixels higher than the outer ones, which gives the arch of a
        // paw.
        for (int i = 0; i < 4; ++i) c.fillCircle(m - 6 + float(i) * 4, m - 4 - (i == 1 || i == 2 ? 3.0f : 0.0f), 2.5f, rgb(0x6A3A1A));
        break;
    }
}

void portrait(Canvas& c, const Look& L, bool fired) {
    const int w = c.width(), h = c.height();
    c.gradientRect(0, 0, w, h, rgb(fired ? 0xB8B8B8 : 0xCFE0EA), rgb(fired ? 0x8A8A8A : 0x8AAAC0));
    // The figure gets its own transparent canvas so that the grey conversion below touches the
    // person and not the background.
    Canvas body(w, h, tg::kTransparent);
    Pose p;
    p.rightUpper = p.leftUpper = 0.3f;
    // The feet lie far below the picture, so only the upper body falls inside it. For a portrait
    // 100 high the head centre is at about 36, the shoulder line at 60 and the hips at 142, cut
    // off by the canvas.
    person(body, L, p, float(w) / 2, float(h) * 2.6f, float(h) * 2.5f);
    if (fired)
        for (int y = 0; y < h; ++y)
            for (Rgba* q = body.row(y); q != body.row(y) + w; ++q)
                if (q->a) {
                    // The weights add up to 10, so white stays 255 and nothing overflows. A skin
                    // tone of 226, 180, 142 becomes 186. Alpha is kept, so soft edges still blend
                    // into the background.
                    const uint8_t g = uint8_t((q->r * 3 + q->g * 5 + q->b * 2) / 10);
                    *q = Rgba{g, g, g, q->a};
                }
    c.blit(body, 0, 0);
    c.strokeRoundRect(0, 0, w, h, 3, rgb(0x874B01), 2);
    // The strike comes after the figure and the frame so that it crosses both.
    if (fired) c.line(4, float(h) - 4, float(w) - 4, 4, rgb(0xB03A2A, 200), 3);
}

void cardBase(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.fillRoundRect(0, 0, w, h, 10, rgb(0x874B01));
    c.fillRoundRect(3, 3, w - 6, h - 6, 8, rgb(0xFFE0BF));
    c.gradientRect(118, 6, w - 124, 56, rgb(0xFFF0DC), rgb(0xFFE8C8));
    c.strokeRoundRect(118, 4, w - 122, 60, 4, rgb(0xEFC8A0), 1);
    // The four mode places along the lower edge, 145 / 195 / 246 / 296 across and 101 down.
    const char* marks[4] = {"x", "s", "a", "i"};
    const int xs[4] = {144, 194, 245, 295};
    for (int i = 0; i < 4; ++i) {
        c.fillCircle(float(xs[i]), 101, 15, rgb(0xE0D8A0));
        c.strokeEllipse(float(xs[i]), 101, 15, 15, rgb(0x874B01), 1.5f);
        const Rgba ink = rgb(0x874B01);
        switch (marks[i][0]) {
        case 'x':
            c.line(float(xs[i]) - 6, 95, float(xs[i]) + 6, 107, ink, 2.5f);
            c.line(float(xs[i]) + 6, 95, float(xs[i]) - 6, 107, ink, 2.5f);
            break;
        case 's':
            c.fillPolygon({{float(xs[i]) - 5, 93}, {float(xs[i]) + 7, 101}, {float(xs[i]) - 5, 109}}, ink);
            break;
        case 'a':
            c.fillCircle(float(xs[i]), 98, 4, ink);
            c.line(float(xs[i]), 104, float(xs[i]), 108, ink, 3);
            break;
        default:
            c.fillCircle(float(xs[i]), 95, 2.2f, ink);
            c.line(float(xs[i]), 100, float(xs[i]), 109, ink, 3);
            break;
        }
    }
    c.fillRoundRect(18, 139, 302, 22, 5, rgb(0xFFE8C0));
    c.strokeRoundRect(18, 139, 302, 22, 5, rgb(0xEFC8A0), 1);
}

void cardColumn(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.fillRoundRect(0, 0, w, h, 10, rgb(0x874B01));
    c.fillRoundRect(3, 3, w - 6, h - 6, 8, rgb(0xF4D0A8));
    for (int i = 0; i < 3; ++i) c.fillRect(16, 56 + i * 59, w - 30, 2, rgb(0xE0B890));
    // The fold-down tab at the top.
    c.fillPolygon({{float(w) - 18, 6}, {float(w) - 6, 6}, {float(w) - 12, 13}}, rgb(0x874B01));
}

void cardTab(Canvas& c) {
    const int w = c.width(), h = c.height();
    // Eight pixels taller than the canvas, so the rounded lower corners fall outside it and the
    // tab is open at the bottom, ready to join what lies beneath.
    c.fillRoundRect(0, 0, w, h + 8, 8, rgb(0x874B01));
    c.fillRoundRect(2, 2, w - 4, h + 4, 6, rgb(0xFFE0BF));
    // The arrow points up, opposite to the one in cardColumn.
    c.fillPolygon({{float(w) - 22, float(h) - 6}, {float(w) - 10, float(h) - 6}, {float(w) - 16, 5}}, rgb(0x874B01));
    for (int i = 0; i < 3; ++i) c.fillRoundRect(10 + i * 22, 5, 16, h - 8, 2, rgb(0xCFE0EA));
}

void numberPlate(Canvas& c) {
    const int w = c.width(), h = c.height();
    c.fillRoundRect(0, 0, w, h, 6, rgb(0x874B01));
    c.fillRoundRect(2, 2, w - 4, h - 4, 5, rgb(0xFFF4E0));
    // The coin takes the left end; the rest of the plate stays empty.
    c.fillCircle(11, float(h) / 2, 7, rgb(0xD8B048));
    c.line(11, float(h) / 2 - 4, 11, float(h) / 2 + 4, rgb(0x8A6A1A), 1.5f);
}

void marker(Canvas& c) {
    const float r = float(c.width()) / 2 - 1;
    // Two rings with nothing inside them, so whatever the marker is laid over shows through the
    // middle.
    c.strokeEllipse(r + 1, r + 1, r - 1, r - 1, rgb(0xC8301A), 3.5f);
    c.strokeEllipse(r + 1, r + 1, r - 4, r - 4, rgb(0xFFB060), 1.5f);
}

void exitPointer(Canvas& c) {
    const float s = float(c.width());
    c.fillRoundRect(int(s * 0.42f), int(s * 0.1f), int(s * 0.45f), int(s * 0.8f), 3, rgb(0x7A5434));
    c.strokeRoundRect(int(s * 0.42f), int(s * 0.1f), int(s * 0.45f), int(s * 0.8f), 3, rgb(0x2A1A10), 2);
    c.fillCircle(s * 0.52f, s * 0.5f, 2.5f, rgb(0xD8B048));
    // The pale arrow is drawn first and a slightly smaller green one over it, leaving a light rim
    // that stands out against the door.
    c.fillPolygon({{s * 0.05f, s * 0.5f}, {s * 0.3f, s * 0.28f}, {s * 0.3f, s * 0.4f}, {s * 0.5f, s * 0.4f}, {s * 0.5f, s * 0.6f},
                   {s * 0.3f, s * 0.6f}, {s * 0.3f, s * 0.72f}},
                  rgb(0xF4F0E0));
    c.fillPolygon({{s * 0.09f, s * 0.5f}, {s * 0.27f, s * 0.34f}, {s * 0.27f, s * 0.44f}, {s * 0.46f, s * 0.44f}, {s * 0.46f, s * 0.56f},
                   {s * 0.27f, s * 0.56f}, {s * 0.27f, s * 0.66f}},
                  rgb(0x2E7A3A));
}

void painting(Canvas& c) {
    const int w = c.width(), h = c.height();
    // An easel holding a framed oil painting of a leopard in the snow.
    c.line(float(w) * 0.2f, float(h) * 0.55f, float(w) * 0.1f, float(h), rgb(0x5A3A1E), 6);
    c.line(float(w) * 0.8f, float(h) * 0.55f, float(w) * 0.9f, float(h), rgb(0x5A3A1E), 6);
    c.line(float(w) * 0.5f, float(h) * 0.55f, float(w) * 0.5f, float(h) * 0.95f, rgb(0x4A2E18), 5);
    // The framed picture takes the upper 68 percent. The legs begin at 55 percent and are drawn
    // earlier, so the frame hides their upper ends.
    const int fh = int(float(h) * 0.68f);
    c.fillRect(0, 0, w, fh, rgb(0xB08A2A));
    c.bevelRect(0, 0, w, fh, 6, rgb(0xC8A040));
    c.gradientRect(10, 10, w - 20, fh - 20, rgb(0x9AB0C8), rgb(0xE8ECEE));
    for (int i = 0; i < 5; ++i) conifer(c, 20.0f + float(i) * 24, float(fh) - 30, 40, rgb(0x2E4A3A));
    // The snow begins 4 pixels above the foot of the firs, which is the height of their trunks, so
    // they seem to stand in it.
    c.fillRect(10, fh - 34, w - 20, 24, rgb(0xF0F2F4));
    c.fillEllipse(float(w) * 0.58f, float(fh) - 42, 26, 12, rgb(0xE0A050));
    for (int i = 0; i < 6; ++i) c.fillCircle(float(w) * 0.5f + float(i) * 7, float(fh) - 44 + float(i % 2) * 5, 2, rgb(0x3A2616));
    leopardFace(c, float(w) * 0.36f, float(fh) - 50, 13);
    c.line(float(w) * 0.78f, float(fh) - 40, float(w) * 0.9f, float(fh) - 56, rgb(0xE0A050), 4);
}

struct CardPicture {
    uint16_t id;
    int employee, kind; // 0 large working, 1 large fired, 2 small working, 3 small fired
};

// "pt_<employee>_<l|s>_<w|f>.qib"
bool portraitOf(const std::string& name, int& employee, bool& large, bool& fired) {
    // The length test comes first because characters up to index 8 are read below. In
    // "pt_e3_l_f.qib" index 4 is the employee, 6 the size and 8 the state, giving 3, large and
    // fired. Any other size letter counts as small and any other state letter as working.
    if (name.size() < 12 || name.compare(0, 4, "pt_e") != 0) return false;
    employee = name[4] - '0';
    large = name[6] == 'l';
    fired = name[8] == 'f';
    // Limits the number to the rows e0 to e7 of kLooks, which is what lets paintPicture use lookOf
    // without a null test. The output arguments have been written even when this is false.
    return employee >= 0 && employee <= 7;
}

} // namespace

bool paintPicture(const std::string& name, int width, int height, Canvas& out) {
    // The canvas is replaced before the name is recognised, so an unknown name returns false and
    // leaves a blank picture in out.
    out = Canvas(width, height, tg::kTransparent);
    // Most names must match in full; the icons go by prefix and digit. "ic_s_2" gives icon 2,
    // while "ic_e_" adds 3, so "ic_e_4" gives icon 7 and "ic_e_7" reaches the default paw.
    if (name == "tk168.t00") paintQuilloRoom(out);
    else if (name == "tk448.t00") paintYarrowickRoom(out);
    else if (name == "tk468.t00") paintOsnRoom(out);
    else if (name == "of55.t00") paintOffice(out, 55);
    else if (name == "of1.t00") paintOffice(out, 1);
    else if (name == "tw_left.qib") titleCap(out, true);
    else if (name == "tw_right.qib") titleCap(out, false);
    else if (name == "tw_close.qib") closeButton(out, false);
    else if (name == "tw_close_dn.qib") closeButton(out, true);
    else if (name.compare(0, 5, "ic_s_") == 0) icon(out, name[5] - '0');
    else if (name.compare(0, 5, "ic_e_") == 0) icon(out, 3 + (name[5] - '0'));
    else if (name == "ob_card.qib") cardBase(out);
    else if (name == "ob_column.qib") cardColumn(out);
    else if (name == "ob_tab.qib") cardTab(out);
    else if (name == "ob_plate.qib") numberPlate(out);
    else if (name == "ob_mark.qib") marker(out);
    else if (name == "ob_corner.qib" || name == "ob_corner2.qib") out.fillRoundRect(0, 0, width, height, 3, rgb(0x874B01));
    else if (name == "of_exit.qib") exitPointer(out);
    else if (name == "tk_paint.qib") painting(out);
    else {
        int e = 0;
        bool large = false, fired = false;
        if (!portraitOf(name, e, large, fired)) return false;
        // Room for the letter, one digit and the terminating zero, which is enough since
        // portraitOf lets through just 0 to 7.
        char who[4];
        std::snprintf(who, sizeof who, "e%d", e);
        portrait(out, *lookOf(who), fired);
    }
    return true;
}

// Returns false without touching out when the name has the wrong form or the person is unknown.
// hotX and hotY are the point between the feet.
bool paintFrame(const std::string& name, int width, int height, int hotX, int hotY, Canvas& out) {
    // "<who>_<action>_<frame>_<frames>.qib"
    const size_t a = name.find('_'), b = a == std::string::npos ? a : name.find('_', a + 1);
    // A missing separator is handed on as npos instead of searching from npos + 1, which would
    // wrap to 0 and start again at the front. "e3_talk_5_8.qib" gives separators at 2, 7 and 9 and
    // the dot at 11.
    const size_t c = b == std::string::npos ? b : name.find('_', b + 1), dot = name.rfind(".qib");
    // The test of dot against c also keeps the length of the last number from wrapping below zero.
    if (c == std::string::npos || dot == std::string::npos || dot < c) return false;
    const Look* look = lookOf(name.substr(0, a));
    if (!look) return false;
    const std::string action = name.substr(a + 1, b - a - 1);
    // atoi returns 0 for text that is not a number, so a malformed frame becomes frame 0; a count
    // below 1 is raised to 1 in the call to poseFor.
    const int frame = std::atoi(name.substr(b + 1, c - b - 1).c_str()), frames = std::atoi(name.substr(c + 1, dot - c - 1).c_str());
    out = Canvas(width, height, tg::kTransparent);
    // The height is taken from the hot point, so the standing figure fills the space above it up
    // to a small margin.
    person(out, *look, poseFor(action, frame, std::max(frames, 1)), float(hotX), float(hotY), float(hotY) - 4);
    // Runs after the figure is complete, since it works from the finished silhouette; portraits do
    // without it.
    outline(out);
    return true;
}

} // namespace talks_art

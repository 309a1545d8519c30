// Draws the deal dialogs' pictures into one folder:
// - "apt_icn.qib": the equipment kinds' icons, one 56 by 38 frame per kind in kind order;
// - "apt_eqp.qib" (the team row's equipment button), "acc_mon.qib" and "acc_stp.qib" (accept and
//   stop), "apt_all.qib" (buy or sell every slot): frames normal, pressed, disabled;
// - "apt_dsb.qib" (a team working, idle), "rsvstat.dib" (working, chosen, not protected) and
//   "funstat.dib" (idle, applied, paying, paused): status lamps 16 pixels a frame, keyed round;
// - "apt_arl.qib", "apt_ard.qib" and "apt_aru.qib": arrows (left, buying, selling);
// - "acc_com.dib" to "acc_fod.dib": the accounts' pictures of the deal list, 44 by 25;
// - "e_<kind>.qib": the equipment dialog's large picture of each kind, 190 by 146, with
//   "equip.pal", and "apt.pal".
//
//   dialogs_art <output folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "art_util.h"

namespace {

using namespace art;

// The notch of the wrench is filled with this colour instead of being cut out, so it must match
// the background that threeFrames gets for that button. Disabled frames also fade towards it.
constexpr uint32_t kPanelFace = 0xEFB77F;
constexpr uint32_t kSlotFace = 0xE2E2E2;

// ---- Equipment, painted in a unit box so the icon and the large picture share one drawing.

void wheel(Canvas& c, const Box& b, float u, float v, float r) {
    // The tyre has to come first: the hub, half its radius, is painted over its middle.
    disc(c, b, u, v, r, rgb(0x1E1E1E));
    disc(c, b, u, v, r * 0.5f, rgb(0x8A8A8A));
}

// The running gear picks the painting order. Tracks go down before the body, which then overlaps
// their top edge, while wheels go on last, over the body. The covered flag changes nothing but the
// tint of the window.
void paintVehicle(Canvas& c, const Box& b, uint32_t body, bool tracks, bool covered) {
    if (tracks) {
        c.fillRoundRect(int(b.px(0.08f)), int(b.py(0.62f)), int(0.84f * b.s), int(0.22f * b.s), 0.1f * b.s, rgb(0x262626));
        // Stepping from 0.16 by 0.14 while below 0.9 gives six rollers, the last at 0.86.
        for (float u = 0.16f; u < 0.9f; u += 0.14f) disc(c, b, u, 0.73f, 0.06f, rgb(0x6A6A6A));
    }
    polygon(c, b, {{0.06f, 0.62f}, {0.12f, 0.42f}, {0.30f, 0.40f}, {0.40f, 0.22f}, {0.70f, 0.22f}, {0.80f, 0.40f}, {0.94f, 0.44f}, {0.94f, 0.64f}},
            rgb(body));
    polygon(c, b, {{0.43f, 0.27f}, {0.67f, 0.27f}, {0.74f, 0.40f}, {0.37f, 0.40f}}, rgb(covered ? 0x9FC8E0 : 0xBFD8E8));
    stroke(c, b, 0.06f, 0.62f, 0.94f, 0.62f, 0.02f, lighten(rgb(body), -0.4f));
    if (!tracks) {
        wheel(c, b, 0.25f, 0.66f, 0.12f);
        wheel(c, b, 0.75f, 0.66f, 0.12f);
    }
}

// One drawing serves four weapons. The barrel argument is a length in box units, measured from u =
// 0.40: 0.16 ends at 0.56 and 0.50 at 0.90, so a value above 0.60 would leave the box.
void paintGun(Canvas& c, const Box& b, float barrel, bool scope, bool magazine) {
    const float end = 0.40f + barrel;
    // Stock, then the barrel with a lit upper edge, the wooden fore-end and the trigger guard.
    polygon(c, b, {{0.06f, 0.50f}, {0.30f, 0.42f}, {0.44f, 0.42f}, {0.44f, 0.55f}, {0.30f, 0.58f}, {0.12f, 0.68f}, {0.06f, 0.64f}}, rgb(0x7A4A1C));
    stroke(c, b, 0.08f, 0.51f, 0.30f, 0.44f, 0.015f, rgb(0xA8703A));
    // The minimum of two pixels matters in small boxes: in the 23-pixel box of the account picture
    // 0.06 * 23 is 1.38, which would truncate to a single row.
    c.fillRect(int(b.px(0.40f)), int(b.py(0.42f)), int(barrel * b.s), std::max(2, int(0.06f * b.s)), rgb(0x2C2C2C));
    stroke(c, b, 0.42f, 0.425f, end - 0.01f, 0.425f, 0.012f, rgb(0x7A7A7A));
    // A barrel of 0.16 gets no fore-end. For 0.50 its upper edge runs to 0.40 + 0.50 * 0.62 =
    // 0.71, well short of the muzzle.
    if (barrel > 0.3f)
        polygon(c, b, {{0.44f, 0.47f}, {0.40f + barrel * 0.62f, 0.47f}, {0.40f + barrel * 0.58f, 0.52f}, {0.44f, 0.53f}}, rgb(0x8A5A2A));
    // This call takes pixels, not box units, so the position, radii and line width are converted
    // here. The width never drops below one pixel.
    c.strokeEllipse(b.px(0.47f), b.py(0.57f), 0.04f * b.s, 0.035f * b.s, rgb(0x2C2C2C), std::max(1.0f, 0.015f * b.s));
    // The tube spans v 0.33 to 0.39, and the two short mounts bridge the gap down to the barrel's
    // top at 0.42. Moving the tube means moving the mounts too.
    if (scope) {
        c.fillRoundRect(int(b.px(0.46f)), int(b.py(0.33f)), int(0.22f * b.s), int(0.06f * b.s), 0.03f * b.s, rgb(0x101010));
        stroke(c, b, 0.52f, 0.39f, 0.52f, 0.42f, 0.02f, rgb(0x101010));
        stroke(c, b, 0.62f, 0.39f, 0.62f, 0.42f, 0.02f, rgb(0x101010));
    }
    if (magazine) polygon(c, b, {{0.50f, 0.48f}, {0.58f, 0.48f}, {0.62f, 0.70f}, {0.54f, 0.72f}}, rgb(0x3A3A3A));
}

// Both sizes stand on v = 0.86 and grow upwards. The aerial rises 0.26 above the case, ending at
// 0.10 for the small set and 0.02 for the big one, so a case taller than 0.60 would push it out of
// the box.
void paintRadio(Canvas& c, const Box& b, bool big) {
    const float w = big ? 0.44f : 0.32f, h = big ? 0.58f : 0.50f;
    const float x0 = 0.5f - w / 2, y0 = 0.86f - h;
    c.fillRoundRect(int(b.px(x0)), int(b.py(y0)), int(w * b.s), int(h * b.s), 0.05f * b.s, rgb(big ? 0x30453A : 0x2E2E2E));
    stroke(c, b, x0 + 0.06f, y0, x0 + 0.06f, y0 - 0.26f, 0.03f, rgb(0x1A1A1A));
    c.fillRect(int(b.px(x0 + 0.05f)), int(b.py(y0 + 0.08f)), int((w - 0.1f) * b.s), int(0.14f * b.s), rgb(0x9CC49A));
    // The keys are spread evenly between margins of 0.09. On the big set the step is (0.44 - 0.18)
    // / 2 = 0.13, which puts them at u 0.37, 0.50 and 0.63.
    for (int i = 0; i < 3; ++i) disc(c, b, x0 + 0.09f + i * (w - 0.18f) / 2, y0 + h - 0.12f, 0.035f, rgb(0xC8C8C8));
}

// The kind number is also the frame's place in "apt_icn.qib" and the index into kKindCodes, so
// cases can't be renumbered alone. Kind 17 has no case of its own and is drawn by the default, as
// is any number not listed.
void paintKind(Canvas& c, const Box& b, int kind) {
    switch (kind) {
    case 0: // a camera trap strapped to a tree
        c.fillRect(int(b.px(0.16f)), int(b.py(0.04f)), std::max(2, int(0.16f * b.s)), int(0.90f * b.s), rgb(0x6A4A2A));
        c.fillRoundRect(int(b.px(0.34f)), int(b.py(0.34f)), int(0.42f * b.s), int(0.36f * b.s), 0.05f * b.s, rgb(0x4F6B2E));
        disc(c, b, 0.55f, 0.52f, 0.11f, rgb(0x1A1A1A));
        disc(c, b, 0.55f, 0.52f, 0.06f, rgb(0x5A8AB0));
        disc(c, b, 0.70f, 0.40f, 0.03f, rgb(0xD02010));
        // The straps start at the trunk's left edge and end 0.02 inside the camera's case, so no
        // gap shows between the trunk and the case.
        stroke(c, b, 0.16f, 0.40f, 0.36f, 0.40f, 0.04f, rgb(0x2A2A2A));
        stroke(c, b, 0.16f, 0.64f, 0.36f, 0.64f, 0.04f, rgb(0x2A2A2A));
        break;
    case 1: paintVehicle(c, b, 0x6B7D4A, false, false); break; // jeep
    case 2: paintVehicle(c, b, 0x3E5E2A, false, true); break;  // better jeep
    case 3: // snowmobile
        stroke(c, b, 0.10f, 0.78f, 0.90f, 0.78f, 0.04f, rgb(0x303030));
        polygon(c, b, {{0.14f, 0.70f}, {0.22f, 0.48f}, {0.56f, 0.44f}, {0.86f, 0.60f}, {0.80f, 0.70f}}, rgb(0xB8321E));
        polygon(c, b, {{0.50f, 0.44f}, {0.60f, 0.28f}, {0.66f, 0.30f}, {0.60f, 0.46f}}, rgb(0x9FC8E0));
        break;
    case 4: // motorcycle
        // The wheels come before the frame because two of the frame's corners lie on the hubs, at
        // u 0.22 and 0.78, and must cover them.
        wheel(c, b, 0.22f, 0.70f, 0.15f);
        wheel(c, b, 0.78f, 0.70f, 0.15f);
        polygon(c, b, {{0.22f, 0.70f}, {0.40f, 0.46f}, {0.66f, 0.46f}, {0.78f, 0.70f}, {0.56f, 0.62f}}, rgb(0xB8321E));
        stroke(c, b, 0.66f, 0.46f, 0.72f, 0.28f, 0.04f, rgb(0x2A2A2A));
        stroke(c, b, 0.64f, 0.28f, 0.80f, 0.28f, 0.04f, rgb(0x2A2A2A));
        polygon(c, b, {{0.34f, 0.44f}, {0.56f, 0.44f}, {0.52f, 0.38f}, {0.36f, 0.38f}}, rgb(0x1A1A1A));
        break;
    case 5: // helicopter
        ellipse(c, b, 0.42f, 0.52f, 0.24f, 0.16f, rgb(0x35507A));
        stroke(c, b, 0.62f, 0.52f, 0.92f, 0.44f, 0.05f, rgb(0x35507A));
        stroke(c, b, 0.08f, 0.30f, 0.78f, 0.30f, 0.025f, rgb(0x202020));
        // The mast reaches down to v 0.38, just below the cabin's top at 0.52 - 0.16 = 0.36, so
        // rotor and cabin stay joined.
        stroke(c, b, 0.42f, 0.30f, 0.42f, 0.38f, 0.03f, rgb(0x202020));
        ellipse(c, b, 0.32f, 0.50f, 0.09f, 0.08f, rgb(0xA8CCE4));
        stroke(c, b, 0.26f, 0.74f, 0.62f, 0.74f, 0.025f, rgb(0x202020));
        break;
    case 6: // a striped road barrier with a lamp
        stroke(c, b, 0.18f, 0.52f, 0.18f, 0.90f, 0.05f, rgb(0x404040));
        stroke(c, b, 0.82f, 0.52f, 0.82f, 0.90f, 0.05f, rgb(0x404040));
        c.fillRect(int(b.px(0.08f)), int(b.py(0.40f)), int(0.84f * b.s), std::max(3, int(0.14f * b.s)), rgb(0xF2F2F2));
        // Each stripe leans right by 0.10 over the bar's height. The last one is shifted by 0.63,
        // so its top corner lands at 0.91, just inside the bar's end at 0.92.
        for (int i = 0; i < 4; ++i)
            polygon(c, b, {{0.10f + i * 0.21f, 0.54f}, {0.20f + i * 0.21f, 0.40f}, {0.28f + i * 0.21f, 0.40f}, {0.18f + i * 0.21f, 0.54f}}, rgb(0xD02010));
        disc(c, b, 0.50f, 0.30f, 0.07f, rgb(0xF0A020));
        break;
    case 7: paintGun(c, b, 0.16f, false, false); break;
    case 8: paintGun(c, b, 0.50f, false, false); break;
    case 9: paintGun(c, b, 0.46f, true, false); break;
    case 10: paintGun(c, b, 0.44f, true, true); break;
    case 11: paintRadio(c, b, false); break;
    case 12: // a radio with a satellite dish
        paintRadio(c, b, true);
        ellipse(c, b, 0.80f, 0.22f, 0.14f, 0.08f, rgb(0xC8C8C8));
        // The arm ends at u 0.72, the right edge of the big radio's case (0.5 + 0.44 / 2). A
        // change to that width has to be followed here.
        stroke(c, b, 0.80f, 0.22f, 0.72f, 0.40f, 0.03f, rgb(0x606060));
        break;
    case 13: // a log cabin with a mast
        polygon(c, b, {{0.10f, 0.54f}, {0.46f, 0.24f}, {0.82f, 0.54f}}, rgb(0x5A3A1A));
        c.fillRect(int(b.px(0.16f)), int(b.py(0.54f)), int(0.60f * b.s), int(0.34f * b.s), rgb(0x9A6A3A));
        // Four seams, at v 0.60, 0.68, 0.76 and 0.84, run across the whole wall.
        for (float v = 0.60f; v < 0.88f; v += 0.08f) stroke(c, b, 0.16f, v, 0.76f, v, 0.015f, rgb(0x6A4A2A));
        // The door is painted after the seams so that they don't cross it.
        c.fillRect(int(b.px(0.40f)), int(b.py(0.66f)), int(0.12f * b.s), int(0.22f * b.s), rgb(0x3A2A1A));
        stroke(c, b, 0.88f, 0.88f, 0.88f, 0.12f, 0.025f, rgb(0x505050));
        disc(c, b, 0.88f, 0.12f, 0.04f, rgb(0xD02010));
        break;
    case 99: // unused: a radio mast
        stroke(c, b, 0.50f, 0.10f, 0.30f, 0.88f, 0.03f, rgb(0x505050));
        stroke(c, b, 0.50f, 0.10f, 0.70f, 0.88f, 0.03f, rgb(0x505050));
        for (float v = 0.3f; v < 0.9f; v += 0.18f) stroke(c, b, 0.5f - v * 0.25f, v, 0.5f + v * 0.25f, v, 0.02f, rgb(0x505050));
        disc(c, b, 0.50f, 0.10f, 0.05f, rgb(0xD02010));
        c.strokeEllipse(b.px(0.5f), b.py(0.1f), 0.16f * b.s, 0.12f * b.s, rgb(0xD02010, 160), std::max(1.0f, 0.02f * b.s));
        break;
    case 14: // night-vision binoculars
        c.fillRoundRect(int(b.px(0.14f)), int(b.py(0.36f)), int(0.30f * b.s), int(0.34f * b.s), 0.06f * b.s, rgb(0x2A2A2A));
        c.fillRoundRect(int(b.px(0.56f)), int(b.py(0.36f)), int(0.30f * b.s), int(0.34f * b.s), 0.06f * b.s, rgb(0x2A2A2A));
        c.fillRect(int(b.px(0.42f)), int(b.py(0.44f)), int(0.16f * b.s), int(0.12f * b.s), rgb(0x2A2A2A));
        disc(c, b, 0.29f, 0.53f, 0.10f, rgb(0x3AD060));
        disc(c, b, 0.71f, 0.53f, 0.10f, rgb(0x3AD060));
        break;
    case 15: // winter suit
        polygon(c, b, {{0.30f, 0.18f}, {0.70f, 0.18f}, {0.90f, 0.46f}, {0.78f, 0.52f}, {0.70f, 0.40f}, {0.70f, 0.90f}, {0.30f, 0.90f}, {0.30f, 0.40f}, {0.22f, 0.52f}, {0.10f, 0.46f}},
                rgb(0x4F6B2E));
        stroke(c, b, 0.50f, 0.20f, 0.50f, 0.88f, 0.02f, rgb(0x2F3B1A));
        break;
    case 16: // training: a book with a cap
        polygon(c, b, {{0.12f, 0.40f}, {0.50f, 0.50f}, {0.88f, 0.40f}, {0.88f, 0.84f}, {0.50f, 0.92f}, {0.12f, 0.84f}}, rgb(0xF2EDE0));
        stroke(c, b, 0.50f, 0.50f, 0.50f, 0.92f, 0.02f, rgb(0x7A6A50));
        polygon(c, b, {{0.50f, 0.10f}, {0.84f, 0.22f}, {0.50f, 0.34f}, {0.16f, 0.22f}}, rgb(0x1E2A44));
        stroke(c, b, 0.80f, 0.24f, 0.80f, 0.40f, 0.02f, rgb(0xD0A020));
        break;
    default: // a ranger
        disc(c, b, 0.50f, 0.26f, 0.12f, rgb(0xE0B090));
        polygon(c, b, {{0.30f, 0.90f}, {0.32f, 0.46f}, {0.68f, 0.46f}, {0.70f, 0.90f}}, rgb(0x4F6B2E));
        polygon(c, b, {{0.34f, 0.20f}, {0.66f, 0.20f}, {0.72f, 0.24f}, {0.28f, 0.24f}}, rgb(0x2F3B1A));
        break;
    }
}

// ---- Buttons and lamps

Canvas frameOf(int w, int h, const std::function<void(Canvas&, float, float, float)>& paint, int state) {
    // state 0 normal, 1 pressed (a touch darker), 2 disabled (grey and faded)
    Canvas c(w, h);
    // The painter gets the centre and half the shorter side as its radius: a 44 by 31 button gives
    // (22, 15.5) and 15.5. It works on an empty canvas, so the state changes below touch the shape
    // and not the button's background.
    paint(c, w * 0.5f, h * 0.5f, float(std::min(w, h)) * 0.5f);
    if (state == 0) return c;
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba p = c.pixel(x, y);
            if (state == 1) p = scale(p, 0.82f);
            else p = mixRgb(greyed(p, 1.0f), rgb(kPanelFace), 0.45f);
            out.setPixel(x, y, p);
        }
    return out;
}

// The frame's index is the state passed to frameOf, which fixes the order normal, pressed,
// disabled in the file. Each shape is laid over a freshly filled background, so the background is
// the same in the three frames.
Canvas threeFrames(int w, int h, const std::function<void(Canvas&, float, float, float)>& paint, uint32_t background) {
    std::vector<Canvas> frames;
    for (int s = 0; s < 3; ++s) {
        Canvas f(w, h, rgb(background));
        f.blit(frameOf(w, h, paint, s), 0, 0);
        frames.push_back(f);
    }
    return stack(frames);
}

void paintCoins(Canvas& c, float cx, float cy, float r) {
    for (int i = 0; i < 3; ++i) {
        const float y = cy + r * 0.45f - i * r * 0.32f;
        c.fillEllipse(cx - r * 0.2f, y, r * 0.62f, r * 0.24f, rgb(0x8A6410));
        // The bright face sits two pixels above the dark ellipse, whose lower part stays visible
        // as the coin's edge. This offset is in pixels and doesn't scale with r.
        c.fillEllipse(cx - r * 0.2f, y - 2, r * 0.62f, r * 0.24f, rgb(0xE8B830));
    }
    // A green tick: accept.
    c.line(cx + r * 0.2f, cy + r * 0.05f, cx + r * 0.5f, cy + r * 0.4f, rgb(0x1E6E14), r * 0.22f);
    c.line(cx + r * 0.5f, cy + r * 0.4f, cx + r * 1.05f, cy - r * 0.55f, rgb(0x1E6E14), r * 0.22f);
}

// Starting at an eighth of pi puts the corners on both sides of the axes, so the octagon stands on
// a flat side.
void paintStop(Canvas& c, float cx, float cy, float r) {
    std::vector<PointF> oct;
    for (int i = 0; i < 8; ++i) {
        const float a = float(M_PI) / 8.0f + i * float(M_PI) / 4.0f;
        oct.push_back(PointF{cx + std::cos(a) * r * 0.95f, cy + std::sin(a) * r * 0.95f});
    }
    c.fillPolygon(oct, rgb(0xFFFFFF));
    // The same corners are drawn in towards the centre and filled again, which leaves the white
    // border: for r = 15.5 a corner moves from about 14.7 to 12.7 pixels out.
    for (auto& p : oct) p = PointF{cx + (p.x - cx) * 0.86f, cy + (p.y - cy) * 0.86f};
    c.fillPolygon(oct, rgb(0xC0281A));
    c.fillRect(int(cx - r * 0.5f), int(cy - r * 0.12f), int(r), std::max(2, int(r * 0.24f)), rgb(0xFFFFFF));
}

void paintWrench(Canvas& c, float cx, float cy, float r) {
    c.line(cx - r * 0.7f, cy + r * 0.7f, cx + r * 0.4f, cy - r * 0.4f, rgb(0x505A64), r * 0.3f);
    c.fillCircle(cx + r * 0.5f, cy - r * 0.5f, r * 0.42f, rgb(0x505A64));
    // The jaw is this disc in the panel's colour painted over the round head, so it must follow
    // the head and works on a background of kPanelFace.
    c.fillCircle(cx + r * 0.68f, cy - r * 0.68f, r * 0.2f, rgb(kPanelFace));
    c.fillCircle(cx - r * 0.7f, cy + r * 0.7f, r * 0.2f, rgb(0x505A64));
}

// The triangles are 0.5 r high and 0.55 r apart, which leaves a narrow gap between them; the
// lowest is the darker one.
void paintAll(Canvas& c, float cx, float cy, float r) {
    for (int i = 0; i < 3; ++i) {
        const float y = cy - r * 0.7f + i * r * 0.55f;
        c.fillPolygon({{cx - r * 0.8f, y}, {cx + r * 0.8f, y}, {cx, y + r * 0.5f}}, rgb(i == 2 ? 0x1E6E14 : 0x3E8E34));
    }
}

Canvas lamps(const std::vector<uint32_t>& colours) {
    // Round lamps with a dark rim and a highlight, edges blended onto the list's face.
    std::vector<Canvas> frames;
    for (uint32_t col : colours) {
        Canvas lit(16, 16);
        // The gradient only supplies colours; the round shape is cut out by the distance test
        // below.
        lit.radialGradient(0, 0, 16, 16, 6.5f, 6.5f, 7.0f, lighten(rgb(col), 0.55f), rgb(col));
        Canvas out(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const float dx = x + 0.5f - 8, dy = y + 0.5f - 8;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Pixels outside the circle stay clear in the output. Those in the corners lie
                // about 10.6 from the centre.
                if (d > 7.5f) continue;
                // The lamp's pixel is blended onto the list's colour in a canvas of its own, so
                // the result can be written fully opaque. Half-transparent edge pixels would not
                // suit a keyed picture.
                Canvas one(1, 1, rgb(0xFFE8C0));
                // Coverage falls from full at 6.5 to none at 7.5, and the rim starts at 6.3. Pixel
                // (13, 3) lies 7.1 from the centre, so it takes about 0.4 of the rim's colour.
                one.blendPixel(0, 0, d > 6.3f ? rgb(0x2A2A2A) : lit.pixel(x, y), std::clamp(7.5f - d, 0.0f, 1.0f));
                Rgba q = one.pixel(0, 0);
                q.a = 255;
                out.setPixel(x, y, q);
            }
        frames.push_back(out);
    }
    return stack(frames);
}

// Any direction other than 0 and 1 draws the arrow up.
Canvas arrow(int dir, uint32_t colour) {
    // dir 0 left, 1 down, 2 up
    Canvas c(36, 40);
    const float cx = 18, cy = 20;
    std::vector<PointF> p;
    if (dir == 0) p = {{6, cy}, {20, 6}, {20, 14}, {30, 14}, {30, 26}, {20, 26}, {20, 34}};
    else if (dir == 1) p = {{cx, 36}, {4, 20}, {12, 20}, {12, 4}, {24, 4}, {24, 20}, {32, 20}};
    else p = {{cx, 4}, {4, 20}, {12, 20}, {12, 36}, {24, 36}, {24, 20}, {32, 20}};
    c.fillPolygon(p, lighten(rgb(colour), -0.35f));
    // Shrinking the outline to 0.8 about the canvas centre leaves the first, darker fill showing
    // as a border. The left arrow's tip moves from x = 6 to 8.4.
    for (auto& q : p) q = PointF{cx + (q.x - cx) * 0.8f, cy + (q.y - cy) * 0.8f};
    c.fillPolygon(p, rgb(colour));
    return settleEdges(c, rgb(0xFFE8C0));
}

// ---- Account pictures of the deal list (44 by 25 on the list's header band).

Canvas accountPicture(int account) {
    // The account indexes kColours without a check, so it must be 0 to 5. The order is that of
    // kAccounts in main, which names the files.
    Canvas c(44, 25, rgb(0xE1DAA1));
    static const uint32_t kColours[6] = {0xC89A20, 0x4F6B2E, 0x2D6FB8, 0x8A5A2A, 0xC0401A, 0x6E9A2A};
    const Rgba col = rgb(kColours[account]);
    c.fillRoundRect(1, 1, 42, 23, 5.0f, lighten(col, 0.55f));
    c.strokeRoundRect(1, 1, 42, 23, 5.0f, lighten(col, -0.3f), 1.5f);
    const Box b{11.0f, 1.0f, 23.0f};
    switch (account) {
    case 0: paintCoins(c, 22, 13, 9); break;
    case 1: paintGun(c, b, 0.5f, false, false); break;
    case 2:
        polygon(c, b, {{0.12f, 0.30f}, {0.50f, 0.40f}, {0.88f, 0.30f}, {0.88f, 0.84f}, {0.50f, 0.92f}, {0.12f, 0.84f}}, rgb(0xF8F4EA));
        stroke(c, b, 0.50f, 0.40f, 0.50f, 0.92f, 0.05f, col);
        break;
    case 3:
        polygon(c, b, {{0.15f, 0.90f}, {0.15f, 0.45f}, {0.50f, 0.15f}, {0.85f, 0.45f}, {0.85f, 0.90f}}, col);
        // The door has a fixed size in pixels. From row 14 it reaches row 22, level with the
        // wall's foot at 1 + 0.90 * 23 = 21.7.
        c.fillRect(int(b.px(0.42f)), int(b.py(0.6f)), 4, 8, rgb(0xF8F4EA));
        break;
    case 4:
        polygon(c, b, {{0.50f, 0.08f}, {0.80f, 0.60f}, {0.62f, 0.92f}, {0.38f, 0.92f}, {0.20f, 0.60f}}, rgb(0xE05010));
        polygon(c, b, {{0.50f, 0.40f}, {0.64f, 0.70f}, {0.50f, 0.90f}, {0.36f, 0.70f}}, rgb(0xF8D040));
        break;
    default:
        for (float u : {0.3f, 0.5f, 0.7f}) {
            stroke(c, b, u, 0.92f, u, 0.25f, 0.05f, col);
            ellipse(c, b, u - 0.06f, 0.35f, 0.06f, 0.12f, rgb(0xD0A830));
            ellipse(c, b, u + 0.06f, 0.5f, 0.06f, 0.12f, rgb(0xD0A830));
        }
        break;
    }
    return c;
}

Canvas largeKind(int kind) {
    Canvas c(190, 146);
    c.gradientRect(0, 0, 190, 146, rgb(0xF4F1E8), rgb(0xD8D2C0));
    c.strokeRoundRect(0, 0, 190, 146, 0.0f, rgb(0x874B01), 1.0f);
    // A shadow under the drawing gives it ground to stand on.
    c.fillEllipse(95, 124, 70, 10, rgb(0x000000, 40));
    // The box spans x 23 to 167, centred on 95 like the shadow, and y 2 to 146, the picture's
    // lower edge.
    paintKind(c, Box{23.0f, 2.0f, 144.0f}, kind);
    return c;
}

Canvas kindIcon(int kind) {
    // Drawn four times larger and brought down, so thin parts stay smooth at 56 by 38.
    Canvas big(224, 152);
    // The box fills the height, and (224 - 152) / 2 = 36 centres it. After the reduction by four
    // the drawing covers 38 of the 56 columns.
    paintKind(big, Box{36.0f, 0.0f, 152.0f}, kind);
    Canvas small = downsample(big, 56, 38);
    return settleEdges(small, rgb(kSlotFace));
}

// Indexed by kind, so the order must match the cases of paintKind. The loops in main that count to
// 18 depend on the length of this table.
const char* const kKindCodes[18] = {"track", "jeep1", "jeep2", "snowm", "cross", "helic", "hedge", "pistl", "rifle",
                                    "carab", "autog", "rdio1", "rdio2", "fmbas", "ntvis", "suits", "study", "persn"};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialogs_art <output folder>\n");
        return 2;
    }
    const std::string out = argv[1];
    // With an error_code a failure here doesn't throw. The exit status depends on the writes that
    // follow.
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    bool ok = true;

    std::vector<Canvas> icons;
    for (int k = 0; k < 18; ++k) icons.push_back(kindIcon(k));
    const Canvas iconStrip = stack(icons);
    // The call stands before "&& ok" on purpose of order: && skips its right side once the left is
    // false, so the other way round one failure would stop all later pictures from being written.
    ok = writePicture(out, "apt_icn.qib", iconStrip, true) && ok;
    const Canvas equip = threeFrames(27, 31, paintWrench, kPanelFace);
    const Canvas accept = threeFrames(44, 31, paintCoins, kPanelFace);
    const Canvas stop = threeFrames(44, 31, paintStop, kPanelFace);
    const Canvas all = threeFrames(48, 47, paintAll, 0xEFA03F);
    ok = writePicture(out, "apt_eqp.qib", equip, false) && ok;
    ok = writePicture(out, "acc_mon.qib", accept, false) && ok;
    ok = writePicture(out, "acc_stp.qib", stop, false) && ok;
    ok = writePicture(out, "apt_all.qib", all, false) && ok;
    const Canvas teamLamps = lamps({0x30C040, 0x9A9A9A});
    ok = writePicture(out, "apt_dsb.qib", teamLamps, true) && ok;
    ok = writePicture(out, "rsvstat.dib", lamps({0x30C040, 0xF0C020, 0x9A9A9A}), true) && ok;
    ok = writePicture(out, "funstat.dib", lamps({0x9A9A9A, 0xF0C020, 0x30C040, 0xE05020}), true) && ok;
    const Canvas left = arrow(0, 0x607080), down = arrow(1, 0x2E8B22), up = arrow(2, 0xC06010);
    ok = writePicture(out, "apt_arl.qib", left, true) && ok;
    ok = writePicture(out, "apt_ard.qib", down, true) && ok;
    ok = writePicture(out, "apt_aru.qib", up, true) && ok;
    static const char* const kAccounts[6] = {"com", "poa", "edu", "evi", "fir", "fod"};
    for (int a = 0; a < 6; ++a) ok = writePicture(out, std::string("acc_") + kAccounts[a] + ".dib", accountPicture(a), false) && ok;
    // The large pictures are kept after writing because the palette is made from all of them
    // together.
    std::vector<Canvas> large;
    for (int k = 0; k < 18; ++k) {
        large.push_back(largeKind(k));
        ok = writePicture(out, std::string("e_") + kKindCodes[k] + ".qib", large.back(), false) && ok;
    }
    // The addresses are taken only once the vector is complete: a push_back may move its elements
    // and leave earlier pointers dangling.
    std::vector<const Canvas*> group;
    for (const Canvas& c : large) group.push_back(&c);
    ok = writePalette(out, "equip.pal", group) && ok;
    // This palette covers the .qib pictures written above other than the large ones, which have
    // "equip.pal". A new .qib button or arrow has to be added to this list by hand.
    ok = writePalette(out, "apt.pal", {&iconStrip, &equip, &accept, &stop, &all, &teamLamps, &left, &down, &up}) && ok;
    return ok ? 0 : 1;
}

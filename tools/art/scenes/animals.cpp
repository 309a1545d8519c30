// The animals of the intro and the outros, drawn side-on facing right from a few body parts whose
// placement follows the action and the frame's phase: a walk or gallop swings the legs, grazing
// lowers the head, a look turns it, a resting cat flicks its tail. The edges are settled against a
// dark brown, so the 8-bit frames do not fringe where they are keyed.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "scene_paint.h"
#include "screen/art_util.h"

namespace scenes_art {

using art::mixRgb;
using art::scale;
using tg::PointF;
using tg::Rgba;
using tg::rgb;

namespace {

constexpr float kPi = 3.14159265f;

// The defaults describe an animal standing still in profile, so poseOf sets just the fields an
// action needs. Angles built from these fields are in radians, and y grows downwards on the
// canvas.
struct Pose {
    float phase = 0;     // 0..1 through the cycle
    float stride = 0;    // leg swing: 0 standing, 1 walking, 2 galloping
    float headDrop = 0;  // 0 head up, 1 muzzle on the ground
    float headTurn = 0;  // 0 in profile, 1 towards the viewer
    float tail = 0;      // -1..1 swing
    float crouch = 0;    // 0..1 body lowered
    float lift = 0;      // feet above the ground, in sprite pixels
    float stretch = 0;   // 0..1 leaping: the legs reach out fore and aft
    bool lying = false;
};

// Lengths are in sprite pixels. beastOf fills the struct by position, so a field added or moved
// here has to be added or moved in all five of its lists, with kind last.
struct Beast {
    float bodyLen, bodyH, legLen, legW, neck, headR, tailLen, tailW;
    Rgba fur, belly, dark, hoof;
    enum Kind { Cat, Deer, Roe, Musk, Boar } kind;
};

// A name that is none of the four tested gives the boar. paintFrame has already matched the name
// against its list before it calls this, so no other animal falls through.
Beast beastOf(const std::string& animal) {
    if (animal == "leo") return {118, 40, 38, 11, 18, 19, 92, 9, rgb(0xD9A253), rgb(0xF4E4C4), rgb(0x3B2612), rgb(0x3B2612), Beast::Cat};
    if (animal == "deer") return {92, 44, 74, 8, 46, 14, 12, 6, rgb(0x9A5A32), rgb(0xE8D6B8), rgb(0x4A2C18), rgb(0x2A1A10), Beast::Deer};
    if (animal == "roe") return {72, 34, 58, 6, 34, 11, 6, 5, rgb(0xB0683A), rgb(0xF2E8D8), rgb(0x5A3420), rgb(0x2A1A10), Beast::Roe};
    if (animal == "musk") return {54, 30, 38, 5, 20, 10, 4, 4, rgb(0x5E4836), rgb(0xB49A7A), rgb(0x2E2218), rgb(0x1E1610), Beast::Musk};
    return {88, 46, 30, 9, 10, 20, 10, 3, rgb(0x4E4036), rgb(0x6E5E50), rgb(0x2A221C), rgb(0x1A1410), Beast::Boar};
}

// One leg from the hip to the hoof or paw, with a knee bend.
void leg(Canvas& c, float hx, float hy, float angle, float len, float w, Rgba col, Rgba foot, bool hind, bool cat) {
    // The angle is measured from straight down and grows towards the front, hence sine for x and
    // cosine for y. Thigh and shin each take half the length: at angle 0 a leopard's leg of 38
    // puts the knee 19 pixels below the hip.
    const float kneeX = hx + std::sin(angle) * len * 0.5f, kneeY = hy + std::cos(angle) * len * 0.5f;
    // The bend is added to the angle for the shin alone: a hind foot trails behind the knee, a
    // front foot lands a little ahead of it.
    const float bend = hind ? -0.35f : 0.2f;
    const float fx = kneeX + std::sin(angle + bend) * len * 0.5f, fy = kneeY + std::cos(angle + bend) * len * 0.5f;
    c.line(hx, hy, kneeX, kneeY, col, w * (hind ? 1.5f : 1.2f));
    c.line(kneeX, kneeY, fx, fy, col, w * 0.8f);
    if (cat) c.fillEllipse(fx + 2, fy - 1, w * 0.75f, w * 0.5f, col);
    else c.fillEllipse(fx + 1, fy - 1, w * 0.5f, w * 0.55f, foot);
}

// Leopard rosettes: open rings of three to five dots round a warmer centre, on a jittered grid
// over the ellipse, sparser towards its edge so the coat keeps its shape.
void rosettes(Canvas& c, float cx, float cy, float rx, float ry, Rgba spot, uint32_t seed, float size = 1.0f) {
    // The generator starts again from the caller's seed on every call, and drawBeast passes
    // constant seeds and sizes, so the coat keeps the same pattern from frame to frame instead of
    // flickering. Another draw added in the loop would change every rosette after it.
    tg::Random r(seed);
    const float step = 11.0f * size;
    for (float gy = -ry; gy <= ry; gy += step * 0.9f)
        for (float gx = -rx; gx <= rx; gx += step) {
            const float x = gx + r.range(-3.0f, 3.0f) * size, y = gy + r.range(-3.0f, 3.0f) * size;
            const float d = (x * x) / (rx * rx) + (y * y) / (ry * ry);
            // d is the squared distance from the centre relative to the ellipse, so 0.85 stops at
            // about 92 percent of the radius. The lower part has the stricter limit, which leaves
            // the belly mostly plain.
            if (d > 0.85f || (y > ry * 0.35f && d > 0.3f)) continue;
            // Rosettes shrink outwards: at d = 0.85 the factor is about 0.7, so the coat seems to
            // curve away at the sides.
            const float s = r.range(2.6f, 3.6f) * size * (1.0f - 0.35f * d);
            c.fillCircle(cx + x, cy + y, s * 0.8f, rgb(0xC88A38));
            const int dots = r.range(3, 5);
            const float start = r.range(0.0f, 2 * kPi);
            for (int k = 0; k < dots; ++k) {
                // The dots are 2 pi / 5.5, about 65 degrees, apart. Five of them span only some
                // 262 degrees, so even the fullest ring keeps a gap.
                const float a = start + float(k) * (2 * kPi / 5.5f);
                c.fillCircle(cx + x + std::cos(a) * s, cy + y + std::sin(a) * s * 0.85f, s * 0.36f, spot);
            }
        }
}

// Solid spots on the head, legs and tail of the cat.
void spots(Canvas& c, float cx, float cy, float rx, float ry, Rgba spot, uint32_t seed, int n, float size) {
    tg::Random r(seed);
    for (int i = 0; i < n; ++i) {
        // The square root evens the spots out over the area; a plain random radius would crowd
        // them round the centre. The factor 0.85 keeps their centres inside the ellipse.
        const float a = r.range(0.0f, 2 * kPi), d = std::sqrt(r.unit()) * 0.85f;
        c.fillCircle(cx + std::cos(a) * rx * d, cy + std::sin(a) * ry * d, r.range(0.7f, 1.0f) * size, spot);
    }
}

// The animal with its feet on (fx, fy), facing right.
void drawBeast(Canvas& c, const Beast& b, const Pose& p, float fx, float fy) {
    const bool cat = b.kind == Beast::Cat;
    // Crouching lowers the body by 45 percent of the leg length and lying by 82 percent. For the
    // leopard, with legs of 38, that is about 17 and 31 pixels.
    const float drop = b.legLen * (0.45f * p.crouch) + (p.lying ? b.legLen * 0.82f : 0.0f);
    // Everything is placed upwards from the feet, so the hot spot stays on the ground whatever the
    // size of the animal. A standing leopard has its body centre 38 + 14 = 52 pixels above fy.
    const float baseY = fy - p.lift - b.legLen - b.bodyH * 0.35f + drop;
    // The body rises and falls twice per cycle. The amplitude stops growing at stride 1, so a
    // gallop bobs no more than a walk, by 1.5 pixels, while a stalk at 0.25 hardly moves.
    const float bob = std::sin(p.phase * 4 * kPi) * 1.5f * std::min(p.stride, 1.0f);
    const float cy = baseY + bob, cx = fx;
    const float hipX = cx - b.bodyLen * 0.36f, shX = cx + b.bodyLen * 0.34f;
    // The musk's hips sit 4 pixels higher and its shoulders 4 lower, which tilts its back
    // forwards; the legs, neck and tail all hang from these two points and follow.
    const float hipY = cy + (b.kind == Beast::Musk ? -4.0f : 0.0f), shY = cy + (b.kind == Beast::Musk ? 4.0f : 0.0f);
    const Rgba farFur = scale(b.fur, 0.72f);

    // The swing of each leg: pairs in opposite phases, a gallop reaches further.
    auto swing = [&](float offset) {
        // In a leap the reach angles alone place the legs, so the swing must not be added to them.
        if (p.stretch > 0) return 0.0f;
        return std::sin((p.phase + offset) * 2 * kPi) * 0.42f * p.stride;
    };
    const float legLen = p.lying ? b.legLen * 0.35f : b.legLen;
    auto legs = [&](bool near) {
        const Rgba col = near ? b.fur : farFur;
        // The far legs run half a cycle behind the near ones, and the hind legs a quarter ahead of
        // the front, so the four feet are spread evenly over the cycle.
        const float o = near ? 0.0f : 0.5f;
        const float reachF = p.stretch * 1.1f, reachH = -p.stretch * 1.0f;
        // A lying animal has no swinging legs: the front leg is laid out forwards with its paw at
        // the end, and the hind leg becomes a folded haunch.
        if (p.lying) {
            c.line(shX, shY + b.bodyH * 0.2f, shX + b.bodyLen * 0.35f, shY + b.bodyH * 0.45f, col, b.legW * 1.1f);
            c.fillEllipse(shX + b.bodyLen * 0.38f, shY + b.bodyH * 0.46f, b.legW * 0.9f, b.legW * 0.55f, col);
            c.fillEllipse(hipX + 4, hipY + b.bodyH * 0.3f, b.bodyH * 0.42f, b.bodyH * 0.3f, col);
            return;
        }
        leg(c, hipX + (near ? 4 : -2), hipY + b.bodyH * 0.15f, swing(o + 0.25f) + reachH, legLen, b.legW, col, b.hoof, true, cat);
        leg(c, shX + (near ? 2 : -4), shY + b.bodyH * 0.2f, swing(o) + reachF, legLen, b.legW, col, b.hoof, false, cat);
    };
    // Parts are painted from back to front: the darker far legs and the tail go down before the
    // body, the near legs after the coat pattern, so each covers the joints of the one behind.
    legs(false);

    // The tail.
    if (b.tailLen > 0) {
        std::vector<PointF> pts;
        const float up = cat ? (p.lying ? 0.2f : 0.55f) : -0.9f;
        for (int i = 0; i <= 24; ++i) {
            const float t = float(i) / 24.0f;
            // Angles near pi point backwards. The swing is multiplied by t, so the root stays
            // fixed to the rump and the tip moves furthest, up to 0.8 radians.
            const float ang = kPi * (1.0f - 0.25f * up) + t * (cat ? 0.9f : 0.2f) + p.tail * t * 0.8f;
            const float r = b.tailLen * t;
            const float x = hipX - b.bodyLen * 0.12f + std::cos(ang) * r * 0.9f;
            // For a standing leopard with no swing the tip (t = 1, angle about 3.61) ends some 88
            // pixels behind the hip and 17 below it. The last term makes the cat's tail sag, more
            // so the nearer it is to the tip.
            const float y = hipY - b.bodyH * 0.2f - std::sin(ang) * r * 0.5f * up + (cat ? t * t * 30.0f * (1 - up) : 0);
            pts.push_back({x, y});
        }
        // The tail is a chain of overlapping discs that narrow to 65 percent at the tip. On the
        // cat, every fourth disc from the third on carries a dark spot.
        for (size_t i = 0; i < pts.size(); ++i) {
            const float t = float(i) / float(pts.size() - 1);
            const float w = b.tailW * (1.0f - 0.35f * t);
            c.fillCircle(pts[i].x, pts[i].y, w * 0.5f, b.fur);
            if (cat && i % 4 == 2) c.fillCircle(pts[i].x, pts[i].y - 1, w * 0.32f, b.dark);
        }
        if (cat) c.fillCircle(pts.back().x, pts.back().y, b.tailW * 0.38f, b.dark);
        // The pale rump patch is painted before the body and haunch, which cover most of it and
        // leave a rim showing at the rear.
        if (b.kind == Beast::Roe || b.kind == Beast::Deer) c.fillEllipse(hipX - b.bodyLen * 0.12f, hipY - 2, 9, 12, rgb(0xF6F0E6));
    }

    // The body: a long ellipse with a lighter belly, shaded from above.
    c.fillEllipse(cx, cy, b.bodyLen * 0.52f, b.bodyH * 0.52f, b.fur);
    c.fillEllipse(cx + 4, cy + b.bodyH * 0.2f, b.bodyLen * 0.4f, b.bodyH * 0.28f, b.belly);
    c.fillEllipse(cx, cy - b.bodyH * 0.22f, b.bodyLen * 0.44f, b.bodyH * 0.22f, tg::lighten(b.fur, 0.12f));
    c.fillEllipse(hipX + 4, hipY, b.bodyH * 0.5f, b.bodyH * 0.55f, b.fur);
    c.fillEllipse(shX - 2, shY, b.bodyH * 0.46f, b.bodyH * 0.52f, b.fur);
    if (cat) {
        rosettes(c, cx, cy - 2, b.bodyLen * 0.48f, b.bodyH * 0.44f, b.dark, 7);
        spots(c, hipX + 2, hipY - 2, b.bodyH * 0.4f, b.bodyH * 0.4f, b.dark, 21, 12, 1.6f);
        spots(c, shX, shY - 2, b.bodyH * 0.36f, b.bodyH * 0.4f, b.dark, 22, 10, 1.5f);
    }
    if (b.kind == Beast::Deer) {
        tg::Random r(11);
        for (int i = 0; i < 20; ++i) c.fillCircle(cx + r.range(-40.0f, 36.0f), cy + r.range(-14.0f, 2.0f), 2.2f, rgb(0xF2E6CC));
    }
    if (b.kind == Beast::Boar) {
        for (int i = 0; i < 14; ++i) c.line(cx - 30 + i * 5.0f, cy - b.bodyH * 0.5f + 2, cx - 32 + i * 5.0f, cy - b.bodyH * 0.5f - 5, b.dark, 2);
    }
    legs(true);

    // Neck and head: the head rises for a look and drops for grazing.
    const float neckAngle = -0.9f + p.headDrop * 1.9f - (cat ? 0.5f : 0.0f);
    const float nx = shX + b.bodyLen * 0.08f + std::cos(neckAngle) * b.neck, ny = shY - b.bodyH * 0.15f + std::sin(neckAngle) * b.neck;
    c.line(shX, shY - b.bodyH * 0.1f, nx, ny, b.fur, b.headR * (cat ? 1.5f : 1.25f));
    c.line(shX - 2, shY - b.bodyH * 0.2f, nx - 2, ny, b.fur, b.headR * (cat ? 1.1f : 0.9f));
    const float hx = nx + b.headR * 0.4f, hy = ny;
    const float turn = p.headTurn;
    c.fillEllipse(hx, hy, b.headR * (1.05f - 0.2f * turn), b.headR * 0.9f, b.fur);
    // Muzzle: forward in profile, shortened towards the viewer.
    const float mx = hx + b.headR * (b.kind == Beast::Boar ? 1.2f : 0.95f) * (1 - turn * 0.8f);
    const float my = hy + b.headR * (cat ? 0.25f : 0.4f) + p.headDrop * 2;
    c.fillEllipse(mx, my, b.headR * (cat ? 0.55f : 0.7f), b.headR * 0.48f, cat ? b.belly : b.fur);
    c.fillCircle(mx + b.headR * 0.5f * (1 - turn), my - 1, b.headR * 0.16f, b.dark);
    // Ears, eyes, and the deer's antlers.
    if (cat) {
        // Round ears with dark backs, small spots on the crown, a pale muzzle with a pink nose.
        for (float side : {-0.3f, 0.45f}) {
            // The second ear appears past a turn of 0.3, the same limit as the second eye below,
            // so both show up in the same frame. The tail action turns the head by exactly 0.3 and
            // so stays in profile.
            if (side > 0 && turn <= 0.3f) continue;
            c.fillCircle(hx + b.headR * side, hy - b.headR * 0.78f, b.headR * 0.3f, b.dark);
            c.fillCircle(hx + b.headR * side + 1, hy - b.headR * 0.74f, b.headR * 0.2f, b.fur);
        }
        spots(c, hx - b.headR * 0.1f, hy - b.headR * 0.35f, b.headR * 0.55f, b.headR * 0.35f, b.dark, 3, 9, 1.3f);
        // The pale muzzle goes on a second time, over any crown spots that reach it and part of
        // the dark nose disc, before the pink nose is set on top.
        c.fillEllipse(mx - 1, my + 1, b.headR * 0.5f, b.headR * 0.38f, b.belly);
        c.fillEllipse(mx + b.headR * 0.42f * (1 - turn), my - 2, b.headR * 0.17f, b.headR * 0.12f, rgb(0xB86A5A));
        c.line(mx + b.headR * 0.2f, my + b.headR * 0.25f, mx + b.headR * 0.45f, my + b.headR * 0.2f, b.dark, 1.2f);
    } else {
        c.fillEllipse(hx - b.headR * 0.4f, hy - b.headR * 0.9f, b.headR * 0.22f, b.headR * 0.5f, b.fur);
    }
    const float ex = hx + b.headR * 0.25f * (1 - turn), ey = hy - b.headR * 0.2f;
    // For the other animals this disc is the whole eye. On the cat the wider pale rim hides it,
    // and the iris, pupil and catch-light follow in that order, each smaller than the last.
    c.fillCircle(ex, ey, b.headR * 0.14f, b.dark);
    if (turn > 0.3f) c.fillCircle(ex + b.headR * 0.5f, ey, b.headR * 0.14f, b.dark);
    if (cat) {
        // The cat's eye: a pale rim above and below, the amber iris with its pupil and a catch-light,
        // the dark tear line down to the muzzle, and the whisker pad's rows of dots.
        c.fillEllipse(ex, ey - b.headR * 0.06f, b.headR * 0.24f, b.headR * 0.18f, b.belly);
        c.fillEllipse(ex, ey, b.headR * 0.16f, b.headR * 0.11f, rgb(0xC8C050));
        c.fillCircle(ex + 1, ey, b.headR * 0.07f, b.dark);
        c.fillCircle(ex + 1.5f, ey - 1, std::max(0.7f, b.headR * 0.03f), rgb(0xFFFFF0));
        c.line(ex + b.headR * 0.12f, ey + b.headR * 0.1f, ex + b.headR * 0.3f, my + b.headR * 0.05f, b.dark, std::max(1.0f, b.headR * 0.06f));
        for (int row = 0; row < 2; ++row)
            for (int k = 0; k < 3; ++k)
                c.fillCircle(mx + b.headR * (0.05f + 0.12f * float(k)) * (1 - turn), my + b.headR * (0.05f + 0.1f * float(row)),
                             std::max(0.6f, b.headR * 0.035f), b.dark);
    }
    if (b.kind == Beast::Deer || b.kind == Beast::Roe) {
        const float ax = hx - b.headR * 0.1f, ay = hy - b.headR * 0.8f;
        // The roe gets the deer's antlers at 45 percent: the main beam rises about 20 pixels
        // instead of 44, while the stroke widths stay the same.
        const float size = b.kind == Beast::Deer ? 1.0f : 0.45f;
        const Rgba antler = rgb(0xD8C6A0);
        c.line(ax, ay, ax - 10 * size, ay - 44 * size, antler, 3.0f);
        c.line(ax - 6 * size, ay - 24 * size, ax + 12 * size, ay - 34 * size, antler, 2.4f);
        c.line(ax - 9 * size, ay - 38 * size, ax + 6 * size, ay - 52 * size, antler, 2.0f);
    }
    if (b.kind == Beast::Musk) c.line(mx - 2, my + 2, mx - 4, my + 12, rgb(0xF0EEE0), 2.0f);
    if (b.kind == Beast::Boar) c.line(mx - 2, my + 2, mx + 4, my - 6, rgb(0xF0EEE0), 2.5f);
}

// A crane in flight: the wings beat through the cycle.
void drawCrane(Canvas& c, float phase, float cx, float cy) {
    // At a beat of 1 the white part of the wing ends 30 pixels above the body and the black tip 8
    // further; at -1 both point down by as much. The two polygons share an edge, so no gap opens
    // between them.
    const float beat = std::sin(phase * 2 * kPi);
    const Rgba white = rgb(0xF4F4F0), black = rgb(0x1E1E22), red = rgb(0xC82828);
    c.line(cx - 28, cy + 2, cx - 52, cy + 6, black, 2.2f);
    c.fillEllipse(cx, cy, 22, 7, white);
    c.line(cx + 18, cy - 2, cx + 50, cy - 6, black, 3.0f);
    c.fillCircle(cx + 52, cy - 7, 4.5f, black);
    c.fillCircle(cx + 52, cy - 10, 2.2f, red);
    c.line(cx + 54, cy - 6, cx + 64, cy - 4, rgb(0x6A6A50), 1.6f);
    const float tipY = cy - beat * 30;
    c.fillPolygon({{cx - 14, cy - 2}, {cx + 12, cy - 2}, {cx + 4, tipY}, {cx - 22, tipY - 2}}, white);
    c.fillPolygon({{cx - 22, tipY - 2}, {cx + 4, tipY}, {cx - 2, tipY - beat * 8}, {cx - 30, tipY - beat * 6}}, black);
}

// A pheasant cock, pecking.
void drawPheasant(Canvas& c, float peck, float fx, float fy) {
    const float cx = fx, cy = fy - 30;
    c.line(cx - 16, cy, cx - 80, cy - 16, rgb(0x8A5A2A), 5.0f);
    c.line(cx - 20, cy + 2, cx - 74, cy - 8, rgb(0xB07A3A), 3.0f);
    c.line(cx - 2, cy + 10, cx - 6, fy, rgb(0x6A5A40), 2.0f);
    c.line(cx + 6, cy + 10, cx + 8, fy, rgb(0x6A5A40), 2.0f);
    c.fillEllipse(cx, cy, 20, 13, rgb(0xB8642A));
    c.fillEllipse(cx - 4, cy - 3, 13, 7, rgb(0xD88A3A));
    // Only the neck and head move: from peck 0 to 1 the head goes 6 pixels forwards and 24 down,
    // ending 22 above the ground.
    const float hx = cx + 16 + peck * 6, hy = cy - 16 + peck * 24;
    c.line(cx + 12, cy - 6, hx, hy, rgb(0x1E5A3A), 6.0f);
    c.fillCircle(hx, hy, 6, rgb(0x1E4A6A));
    c.fillCircle(hx + 1, hy - 1, 3, rgb(0xC82020));
    c.line(cx + 11, cy - 4, cx + 14, cy - 8, rgb(0xF4F4F4), 2.0f);
    c.line(hx + 5, hy + 1, hx + 10, hy + 3, rgb(0xD8C890), 2.0f);
}

// The fund's mascot: a young leopard sitting, with the arm, head and body of each gesture.
void drawMascot(Canvas& c, const std::string& act, float t, float fx, float fy) {
    const Rgba fur = rgb(0xE9B45A), light = rgb(0xF8E7C0), dark = rgb(0x3A2614), spot = rgb(0x5C3A1C);
    float lift = 0, squash = 0, nod = 0, wave = -1, smile = 0;
    // Each gesture changes only the values it needs; a name that matches none leaves the mascot
    // sitting still.
    if (act == "sit") squash = 0.03f * std::sin(t * 2 * kPi);
    if (act == "wave") wave = std::sin(t * 4 * kPi), smile = 1;
    if (act == "nod") nod = std::sin(t * 2 * kPi) * 8;
    if (act == "crouch") squash = 0.12f * std::sin(t * kPi * 0.5f + kPi * 0.5f * (t > 0.99f));
    if (act == "jump") lift = std::sin(t * kPi) * 60, smile = 1;
    if (act == "land") squash = 0.12f * std::sin(t * kPi);
    if (act == "bye") wave = 0.6f, smile = 1;
    // A squash lowers the body's centre almost as much as it shortens the lower half, so the seat
    // stays put and the top sinks. At 0.12 the centre drops 4.8 pixels and the half height falls
    // from 42 to about 37: the lower edge moves by a quarter of a pixel, the upper by nearly 10.
    const float by = fy - 52 - lift + squash * 40;
    const float sx = 1.0f + squash, sy = 1.0f - squash;
    // Tail.
    for (int i = 0; i <= 30; ++i) {
        const float u = float(i) / 30.0f;
        const float x = fx + 28 + 50 * u, y = fy - 16 - lift - 70 * u * u + 6 * std::sin(u * 3 + t * 6);
        c.fillCircle(x, y, 9.0f - 2.5f * u, fur);
        if (i % 6 == 3) c.fillCircle(x, y, 3.0f, spot);
    }
    c.fillEllipse(fx, by, 44 * sx, 42 * sy, fur);
    c.fillEllipse(fx, by + 10, 25 * sx, 30 * sy, light);
    // The feet follow the jump but not the squash, so they stay planted while the body gives.
    c.fillEllipse(fx - 20, fy - 12 - lift, 15, 10, fur);
    c.fillEllipse(fx + 20, fy - 12 - lift, 15, 10, fur);
    for (auto [rx, ry] : {std::pair{-30.0f, -18.0f}, {28.0f, -20.0f}, {-34.0f, 12.0f}, {34.0f, 12.0f}, {0.0f, -30.0f}}) {
        c.fillCircle(fx + rx, by + ry, 4.0f, rgb(0xD49A40));
        // Here 1.256 is a fifth of a turn, so five dots close the ring, unlike the open rosettes
        // of the grown leopard.
        for (int k = 0; k < 5; ++k)
            c.fillCircle(fx + rx + 5 * std::cos(k * 1.256f), by + ry + 5 * std::sin(k * 1.256f), 1.8f, spot);
    }
    if (wave > -1) {
        const float ang = -1.1f + wave * 0.35f;
        const float ex = fx + 36 + std::cos(ang) * 40, ey = by - 20 + std::sin(ang) * 40;
        c.line(fx + 34, by - 16, ex, ey, fur, 16.0f);
        c.fillCircle(ex, ey, 10, fur);
        c.fillCircle(ex, ey, 5.5f, light);
    } else {
        c.fillEllipse(fx + 34, by + 20, 11, 16, fur);
    }
    c.fillEllipse(fx - 34, by + 20, 11, 16, fur);
    // The ears, eyes, nose and mouth are all placed from hy, so a nod, a jump or a squash moves
    // the whole head as one piece.
    const float hy = by - 66 + nod;
    c.fillCircle(fx - 30, hy - 32, 13, fur);
    c.fillCircle(fx + 30, hy - 32, 13, fur);
    c.fillCircle(fx - 30, hy - 32, 7, rgb(0x7A4A2A));
    c.fillCircle(fx + 30, hy - 32, 7, rgb(0x7A4A2A));
    c.fillEllipse(fx, hy, 42, 37, fur);
    c.fillEllipse(fx, hy + 16, 24, 17, light);
    for (auto [qx, qy] : {std::pair{-22.0f, -20.0f}, {22.0f, -20.0f}, {0.0f, -28.0f}, {-32.0f, -2.0f}, {32.0f, -2.0f}})
        c.fillCircle(fx + qx, hy + qy, 2.6f, spot);
    for (float ex : {-16.0f, 16.0f}) {
        if (smile > 0) {
            for (int k = 0; k < 8; ++k) {
                // Eight steps of 0.36 run from 3.4 to 6.28 radians, where the sine is negative and
                // so points up: the smiling eyes become closed, upward arches.
                const float a0 = 3.4f + k * 0.36f, a1 = a0 + 0.36f;
                c.line(fx + ex + 8 * std::cos(a0), hy + 4 + 6 * std::sin(a0), fx + ex + 8 * std::cos(a1), hy + 4 + 6 * std::sin(a1),
                       dark, 2.4f);
            }
        } else {
            c.fillEllipse(fx + ex, hy - 2, 9, 10, rgb(0xFFFFFF));
            c.fillEllipse(fx + ex, hy - 1, 6, 7.5f, rgb(0x6E9A3A));
            c.fillCircle(fx + ex, hy - 0.5f, 3.6f, dark);
            c.fillCircle(fx + ex - 2, hy - 3.5f, 1.6f, rgb(0xFFFFFF));
        }
    }
    c.fillPolygon({{fx - 7, hy + 10}, {fx + 7, hy + 10}, {fx, hy + 17}}, rgb(0xC86A6A));
    c.line(fx, hy + 17, fx, hy + 22, dark, 1.5f);
    c.line(fx, hy + 22, fx - 5.5f, hy + 25.5f, dark, 1.5f);
    c.line(fx, hy + 22, fx + 5.5f, hy + 25.5f, dark, 1.5f);
}

// The markers of the habitat scheme: a leopard's pug mark or a hoof print in a disc that swells
// and settles as it appears.
void drawMarker(Canvas& c, bool leopard, float t, float cx, float cy, float r) {
    // The size goes from 1 up to 1.25 at t = 0.5 and back to 1. For any action but "pulse"
    // paintFrame passes t = 1, which gives the settled size.
    const float s = 1.0f + 0.25f * std::sin(t * kPi);
    const Rgba ring = leopard ? rgb(0xF0B020) : rgb(0x58B048), face = leopard ? rgb(0x6A3A10) : rgb(0x1E4A20);
    c.fillCircle(cx + 1.5f, cy + 2.5f, r * s, rgb(0x000000, 90));
    c.fillCircle(cx, cy, r * s, ring);
    c.fillCircle(cx, cy, r * s * 0.82f, face);
    const Rgba print = leopard ? rgb(0xF8D870) : rgb(0xB8E8A0);
    if (leopard) {
        c.fillEllipse(cx, cy + r * 0.22f * s, r * 0.32f * s, r * 0.26f * s, print);
        for (int k = 0; k < 4; ++k) {
            // The four toes lie between -2.4 and -0.81 radians, a fan roughly centred on straight
            // up, above the main pad.
            const float a = -2.4f + k * 0.53f;
            c.fillCircle(cx + std::cos(a) * r * 0.45f * s, cy + std::sin(a) * r * 0.42f * s, r * 0.12f * s, print);
        }
    } else {
        c.fillEllipse(cx - r * 0.18f * s, cy, r * 0.13f * s, r * 0.36f * s, print);
        c.fillEllipse(cx + r * 0.18f * s, cy, r * 0.13f * s, r * 0.36f * s, print);
    }
}

// Turns an action and its time into a pose. An unknown action keeps the standing default. Grazing
// dips the head twice per cycle between 0.6 and 0.9, rooting three times between 0.8 and 1; a look
// turns and comes back, while a gaze is fully turned from t = 0.625 on and holds.
Pose poseOf(const std::string& act, float t, bool cat) {
    Pose p;
    p.phase = t;
    if (act == "walk") p.stride = 1;
    else if (act == "flee") p.stride = 2, p.headDrop = -0.1f;
    else if (act == "graze") p.headDrop = 0.75f + 0.15f * std::sin(t * 4 * kPi);
    else if (act == "root") p.headDrop = 0.9f + 0.1f * std::sin(t * 6 * kPi);
    else if (act == "look") p.headTurn = std::sin(t * kPi) * 0.9f, p.headDrop = -0.15f * std::sin(t * kPi);
    else if (act == "gaze") p.headTurn = std::sin(std::min(t * 1.6f, 1.0f) * kPi * 0.5f);
    else if (act == "face") p.headTurn = 1;
    else if (act == "tail") p.tail = std::sin(t * 2 * kPi), p.headTurn = 0.3f;
    else if (act == "crouch") p.crouch = 1, p.headDrop = 0.2f;
    else if (act == "stalk") p.crouch = 1, p.headDrop = 0.2f, p.stride = 0.25f, p.tail = 0.5f * std::sin(t * 2 * kPi);
    else if (act == "leap") p.lift = std::sin(t * kPi) * 70, p.stretch = std::sin(t * kPi), p.crouch = t < 0.15f ? 1 : 0;
    else if (act == "lie") p.lying = true, p.tail = 0.6f * std::sin(t * 2 * kPi), p.headDrop = 0.1f + 0.05f * std::sin(t * 2 * kPi);
    (void)cat;
    return p;
}

} // namespace

// Paints one frame from its name alone: "leo_walkleft_3_8.qib" is the leopard walking at t = 3/8,
// mirrored. Returns false for a name without exactly four parts or with an unknown animal, and out
// is then left as it was.
bool paintFrame(const std::string& name, int width, int height, int hotX, int hotY, Canvas& out) {
    // "<animal>_<action>_<frame>_<frames>.qib"
    std::vector<std::string> parts;
    std::string stem = name.substr(0, name.find('.'));
    // The condition allows at to equal the size, so a name ending in an underscore yields an empty
    // last part and the count of parts stays right. The usual way out is the break after the last
    // part.
    for (size_t at = 0; at <= stem.size();) {
        const size_t u = stem.find('_', at);
        parts.push_back(stem.substr(at, u == std::string::npos ? std::string::npos : u - at));
        if (u == std::string::npos) break;
        at = u + 1;
    }
    if (parts.size() != 4) return false;
    const std::string animal = parts[0];
    std::string act = parts[1];
    // atoi gives 0 for text that is no number, so the frame count is raised to at least 1 before
    // it divides.
    const int frame = std::atoi(parts[2].c_str()), frames = std::max(std::atoi(parts[3].c_str()), 1);
    bool left = false;
    // The suffix counts only when something stands before it: "walkleft" becomes "walk" mirrored,
    // while an action called just "left" is kept whole.
    if (act.size() > 4 && act.compare(act.size() - 4, 4, "left") == 0) {
        left = true;
        act.resize(act.size() - 4);
    }
    // With frames numbered from 0, t stays below 1: the last of eight is at 0.875, so a looping
    // cycle does not show its first pose twice.
    const float t = float(frame) / float(frames);
    Canvas art(width, height);
    if (animal == "leo" || animal == "deer" || animal == "roe" || animal == "musk" || animal == "boar") {
        drawBeast(art, beastOf(animal), poseOf(act, t, animal == "leo"), float(hotX), float(hotY));
    } else if (animal == "bird") {
        // The crane beats its wings six times over the frames. It and the markers are centred on
        // the canvas, while the other animals stand on the hot spot.
        drawCrane(art, t * 6.0f, float(width) / 2, float(height) / 2);
    } else if (animal == "phea") {
        // The negative half of the sine is cut off, so the bird pecks twice and holds its head up
        // in between.
        drawPheasant(art, act == "peck" ? std::max(0.0f, std::sin(t * 4 * kPi)) : 0.0f, float(hotX), float(hotY));
    } else if (animal == "mascot") {
        drawMascot(art, act, t, float(hotX), float(hotY));
    } else if (animal == "mkleo" || animal == "mkprey") {
        drawMarker(art, animal == "mkleo", act == "pulse" ? t : 1.0f, float(width) / 2, float(height) / 2,
                   float(std::min(width, height)) * 0.42f);
    } else {
        return false;
    }
    if (left) {
        Canvas flipped(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) flipped.setPixel(width - 1 - x, y, art.pixel(x, y));
        // The hot spot stays where the description puts it: mirror about it.
        art = Canvas(width, height);
        // Flipping moves the hot spot's column to width - 1 - hotX, and this shift brings it back.
        // With a width of 200 and hotX = 80 it lands on 119, and the shift of -39 returns it to
        // 80.
        art.blit(flipped, 2 * hotX - width + 1, 0);
    }
    // A darker rim on the animal's own edge gives its shape against grass, rock and snow alike.
    const Canvas shape = art;
    // Outside the canvas counts as clear, so an animal cut off by the frame's border gets its rim
    // there as well.
    auto clear = [&](int x, int y) { return x < 0 || y < 0 || x >= width || y >= height || shape.pixel(x, y).a == 0; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba q = shape.pixel(x, y);
            if (q.a && (clear(x - 1, y) || clear(x + 1, y) || clear(x, y - 1) || clear(x, y + 1))) art.setPixel(x, y, scale(q, 0.6f));
        }
    out = art::settleEdges(art, rgb(0x201810));
    return true;
}

} // namespace scenes_art

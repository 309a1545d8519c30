/*
 * Draws the interface's small icons as flat shapes in two colours, with coordinates in a unit box
 * so that one description serves any size. drawGlyph picks the icon and paints it with the shape
 * helpers from the header and a few local ones for parts that several icons share. Details such as
 * eyes and holes are not cut out but painted over in bg, so the order of the calls matters and bg
 * should match the surface behind the icon. v grows downwards. Nothing is kept between calls.
 */
#include "glyphs.h"

namespace art {
namespace {

// Radius and line width scale with the box, but the line never gets thinner than one pixel: a
// width of 0.035 in a 16 pixel box would be 0.56 and is drawn as 1.
void ring(Canvas& c, const Box& b, float u, float v, float r, float w, Rgba colour) {
    c.strokeEllipse(b.px(u), b.py(v), r * b.s, r * b.s, colour, std::max(1.0f, w * b.s));
}

// side is -1 for the left antler and 1 for the right and mirrors every offset from the middle.
// tines is cut to a whole number.
void antler(Canvas& c, const Box& b, float side, float tines, Rgba fg) {
    // A beam rising out and back from the head, with tines off its front.
    const float x0 = 0.5f + side * 0.1f;
    const float x1 = 0.5f + side * 0.3f, y1 = 0.12f;
    const float w = 0.07f;
    stroke(c, b, x0, 0.36f, x1, y1, w, fg);
    stroke(c, b, x1, y1, 0.5f + side * 0.42f, 0.02f, w * 0.8f, fg);
    for (int i = 0; i < int(tines); ++i) {
        // Tines sit at 0.35, 0.65 and 0.95 of the lower beam, so a fourth, at 1.25, would hang off
        // its end. For side 1 the first starts at (0.67, 0.276) and points up and inwards to
        // (0.55, 0.176).
        const float t = 0.35f + 0.3f * i;
        const float bx = x0 + (x1 - x0) * t, by = 0.36f + (y1 - 0.36f) * t;
        stroke(c, b, bx, by, bx - side * 0.12f, by - 0.1f, w * 0.75f, fg);
    }
}

// The head shared by the three deer, without antlers or tusks, which the callers add. earSize
// moves the ear tips out from 0.38 and 0.62: 0.16 puts the left tip at 0.22. Below 0.08 the tip
// would fall inside the ear's lower corner at 0.3. Eyes and nose come last because they are bg
// painted on the face.
void deerHead(Canvas& c, const Box& b, Rgba fg, Rgba bg, float earSize) {
    polygon(c, b, {{0.36f, 0.36f}, {0.64f, 0.36f}, {0.6f, 0.62f}, {0.54f, 0.9f}, {0.46f, 0.9f}, {0.4f, 0.62f}}, fg);
    ellipse(c, b, 0.5f, 0.42f, 0.15f, 0.1f, fg);
    polygon(c, b, {{0.38f, 0.38f}, {0.38f - earSize, 0.3f}, {0.3f, 0.44f}}, fg);
    polygon(c, b, {{0.62f, 0.38f}, {0.62f + earSize, 0.3f}, {0.7f, 0.44f}}, fg);
    disc(c, b, 0.43f, 0.47f, 0.03f, bg);
    disc(c, b, 0.57f, 0.47f, 0.03f, bg);
    disc(c, b, 0.5f, 0.86f, 0.045f, bg);
}

// s is the height from the centre (u, v) to the top; the whole tree is 1.15 s tall from the
// crown's tip to its base. The trunk starts 0.05 s above that base, so no gap opens between them.
void tree(Canvas& c, const Box& b, float u, float v, float s, Rgba fg) {
    polygon(c, b, {{u, v - s}, {u + s * 0.55f, v + s * 0.45f}, {u - s * 0.55f, v + s * 0.45f}}, fg);
    stroke(c, b, u, v + s * 0.4f, u, v + s * 0.7f, s * 0.2f, fg);
}

} // namespace

// Paints over whatever the canvas already holds and does not clear the box first. Some icons
// ignore bg and let the canvas show through their gaps instead.
void drawGlyph(Canvas& c, const Box& b, Glyph g, Rgba fg, Rgba bg) {
    switch (g) {
    case Glyph::Leopard:
        disc(c, b, 0.24f, 0.26f, 0.13f, fg);
        disc(c, b, 0.76f, 0.26f, 0.13f, fg);
        ellipse(c, b, 0.5f, 0.55f, 0.36f, 0.33f, fg);
        // The inner ears follow the head, whose edge reaches into them and would cover part of
        // them if it were painted later.
        disc(c, b, 0.24f, 0.26f, 0.06f, bg);
        disc(c, b, 0.76f, 0.26f, 0.06f, bg);
        for (auto [u, v] : {std::pair{0.3f, 0.48f}, {0.7f, 0.48f}, {0.5f, 0.34f}, {0.26f, 0.66f}, {0.74f, 0.66f}})
            ring(c, b, u, v, 0.05f, 0.035f, bg);
        ellipse(c, b, 0.41f, 0.55f, 0.045f, 0.03f, bg);
        ellipse(c, b, 0.59f, 0.55f, 0.045f, 0.03f, bg);
        polygon(c, b, {{0.44f, 0.68f}, {0.56f, 0.68f}, {0.5f, 0.75f}}, bg);
        break;
    // Told apart from the other deer by the largest ears, no antlers and two tusks. The tusks
    // start inside the muzzle at 0.78 and spread beyond its sides.
    case Glyph::MuskDeer:
        deerHead(c, b, fg, bg, 0.16f);
        stroke(c, b, 0.45f, 0.78f, 0.41f, 0.95f, 0.04f, fg);
        stroke(c, b, 0.55f, 0.78f, 0.59f, 0.95f, 0.04f, fg);
        break;
    case Glyph::RoeDeer:
        deerHead(c, b, fg, bg, 0.12f);
        stroke(c, b, 0.44f, 0.34f, 0.38f, 0.08f, 0.06f, fg);
        stroke(c, b, 0.56f, 0.34f, 0.62f, 0.08f, 0.06f, fg);
        // The side branches have to start on the beams. At v 0.2 the left beam is 54% of the way
        // up and its u is about 0.41, so moving a beam means moving its branch too.
        stroke(c, b, 0.41f, 0.2f, 0.33f, 0.16f, 0.05f, fg);
        stroke(c, b, 0.59f, 0.2f, 0.67f, 0.16f, 0.05f, fg);
        break;
    case Glyph::Deer:
        deerHead(c, b, fg, bg, 0.1f);
        antler(c, b, -1, 2, fg);
        antler(c, b, 1, 2, fg);
        break;
    // The four ticks cross the ring and stop at 0.34 and 0.66, which leaves a clear gap around the
    // centre dot.
    case Glyph::Crosshair:
        ring(c, b, 0.5f, 0.5f, 0.32f, 0.09f, fg);
        stroke(c, b, 0.5f, 0.05f, 0.5f, 0.34f, 0.08f, fg);
        stroke(c, b, 0.5f, 0.66f, 0.5f, 0.95f, 0.08f, fg);
        stroke(c, b, 0.05f, 0.5f, 0.34f, 0.5f, 0.08f, fg);
        stroke(c, b, 0.66f, 0.5f, 0.95f, 0.5f, 0.08f, fg);
        disc(c, b, 0.5f, 0.5f, 0.06f, fg);
        break;
    case Glyph::Flame:
        polygon(c, b, {{0.5f, 0.04f}, {0.66f, 0.3f}, {0.8f, 0.5f}, {0.8f, 0.72f}, {0.66f, 0.9f}, {0.5f, 0.95f},
                       {0.34f, 0.9f}, {0.2f, 0.72f}, {0.22f, 0.48f}, {0.36f, 0.34f}, {0.4f, 0.5f}},
                fg);
        polygon(c, b, {{0.52f, 0.42f}, {0.64f, 0.62f}, {0.64f, 0.78f}, {0.5f, 0.88f}, {0.36f, 0.78f}, {0.4f, 0.6f}}, bg);
        break;
    case Glyph::Pin:
        disc(c, b, 0.5f, 0.36f, 0.28f, fg);
        // The top corners lie just inside the disc, which at v 0.46 spans about 0.24 to 0.76, so
        // the round head runs into the point without a step.
        polygon(c, b, {{0.26f, 0.46f}, {0.74f, 0.46f}, {0.5f, 0.96f}}, fg);
        disc(c, b, 0.5f, 0.36f, 0.11f, bg);
        break;
    case Glyph::Clipboard:
        // These rectangles take whole pixels, and position and size are cut down separately. In a
        // 20 pixel box at 0 the board starts at 3 and is 12 wide, ending at 15 where the exact
        // edge is 16.4. Other icons built from rectangles round the same way.
        c.fillRoundRect(int(b.px(0.18f)), int(b.py(0.12f)), int(0.64f * b.s), int(0.84f * b.s), 0.06f * b.s, fg);
        c.fillRoundRect(int(b.px(0.34f)), int(b.py(0.04f)), int(0.32f * b.s), int(0.16f * b.s), 0.04f * b.s, fg);
        c.fillRect(int(b.px(0.26f)), int(b.py(0.26f)), int(0.48f * b.s), int(0.62f * b.s), bg);
        for (float v : {0.36f, 0.5f, 0.64f, 0.78f}) stroke(c, b, 0.32f, v, 0.68f, v, 0.05f, fg);
        break;
    case Glyph::Book:
        // The gutter between the pages, 0.48 to 0.52, is left unpainted, while the text lines are
        // bg. They slope by 0.04 to follow the tilt of the pages.
        polygon(c, b, {{0.06f, 0.22f}, {0.48f, 0.3f}, {0.48f, 0.9f}, {0.06f, 0.8f}}, fg);
        polygon(c, b, {{0.94f, 0.22f}, {0.52f, 0.3f}, {0.52f, 0.9f}, {0.94f, 0.8f}}, fg);
        for (float v : {0.42f, 0.56f, 0.7f}) {
            stroke(c, b, 0.14f, v - 0.04f, 0.4f, v, 0.04f, bg);
            stroke(c, b, 0.6f, v, 0.86f, v - 0.04f, 0.04f, bg);
        }
        break;
    case Glyph::Gear: {
        std::vector<PointF> pts;
        for (int i = 0; i < 32; ++i) {
            const float a = float(i) / 32.0f * 6.2832f;
            // Two points on the outer radius and then two on the inner make one tooth, so 32
            // points give eight. The count has to stay a multiple of 4 for the outline to close
            // evenly.
            const float r = (i % 4 < 2) ? 0.46f : 0.34f;
            pts.push_back(b.p(0.5f + r * std::cos(a + 0.1f), 0.5f + r * std::sin(a + 0.1f)));
        }
        c.fillPolygon(pts, fg);
        disc(c, b, 0.5f, 0.5f, 0.14f, bg);
        break;
    }
    case Glyph::Menu:
        // The height is held to 2 pixels before it is cut to a whole number: a 10 pixel box would
        // give 1.4 and so a single row.
        for (float v : {0.24f, 0.5f, 0.76f}) c.fillRoundRect(int(b.px(0.14f)), int(b.py(v - 0.07f)), int(0.72f * b.s), int(std::max(2.0f, 0.14f * b.s)), 0.05f * b.s, fg);
        break;
    case Glyph::Soy:
        polygon(c, b, {{0.12f, 0.78f}, {0.3f, 0.5f}, {0.62f, 0.2f}, {0.9f, 0.14f}, {0.82f, 0.4f}, {0.5f, 0.74f}, {0.2f, 0.9f}}, fg);
        for (auto [u, v] : {std::pair{0.32f, 0.68f}, {0.5f, 0.5f}, {0.68f, 0.32f}}) disc(c, b, u, v, 0.07f, bg);
        break;
    case Glyph::Salt:
        // Three faces of a block, the sides darkened to 0.82 and 0.68 of fg so that it reads as
        // solid. Gaps of about 0.04 between the faces show the canvas and mark the edges; bg is
        // not used.
        polygon(c, b, {{0.5f, 0.14f}, {0.9f, 0.32f}, {0.5f, 0.5f}, {0.1f, 0.32f}}, lighten(fg, 0.0f));
        polygon(c, b, {{0.1f, 0.36f}, {0.48f, 0.54f}, {0.48f, 0.92f}, {0.1f, 0.74f}}, scale(fg, 0.82f));
        polygon(c, b, {{0.9f, 0.36f}, {0.52f, 0.54f}, {0.52f, 0.92f}, {0.9f, 0.74f}}, scale(fg, 0.68f));
        break;
    case Glyph::Hay:
        c.fillRoundRect(int(b.px(0.1f)), int(b.py(0.24f)), int(0.8f * b.s), int(0.56f * b.s), 0.14f * b.s, fg);
        for (float u : {0.3f, 0.5f, 0.7f}) stroke(c, b, u, 0.3f, u, 0.74f, 0.04f, bg);
        stroke(c, b, 0.16f, 0.52f, 0.84f, 0.52f, 0.06f, bg);
        break;
    case Glyph::Sprig:
        stroke(c, b, 0.5f, 0.95f, 0.5f, 0.1f, 0.07f, fg);
        // The right leaf of each pair sits 0.08 higher than the left. The leaves' inner ends reach
        // 0.48 and 0.52, within the stem's width, so they join it.
        for (float v : {0.25f, 0.45f, 0.65f}) {
            ellipse(c, b, 0.33f, v, 0.15f, 0.07f, fg);
            ellipse(c, b, 0.67f, v - 0.08f, 0.15f, 0.07f, fg);
        }
        break;
    case Glyph::Helmet:
        c.fillEllipse(b.px(0.5f), b.py(0.6f), 0.34f * b.s, 0.38f * b.s, fg);
        // Cuts the full ellipse down to a dome by painting bg over its lower half, across the
        // whole box and down to v 1.1. The brim has to come after this or it would be wiped out.
        c.fillRect(int(b.px(0.0f)), int(b.py(0.6f)), int(b.s), int(0.5f * b.s), bg);
        c.fillRoundRect(int(b.px(0.06f)), int(b.py(0.6f)), int(0.88f * b.s), int(0.14f * b.s), 0.05f * b.s, fg);
        stroke(c, b, 0.5f, 0.26f, 0.5f, 0.58f, 0.07f, bg);
        break;
    case Glyph::FireShield:
        polygon(c, b, {{0.5f, 0.05f}, {0.88f, 0.18f}, {0.84f, 0.56f}, {0.5f, 0.95f}, {0.16f, 0.56f}, {0.12f, 0.18f}}, fg);
        // The flame is drawn by a nested call in a box 0.46 as large, spanning 0.27 to 0.73
        // across. The colours are swapped, so it shows as bg on the fg shield with an fg core. The
        // nesting ends there, as Flame draws no other glyph.
        drawGlyph(c, Box{b.px(0.27f), b.py(0.22f), b.s * 0.46f}, Glyph::Flame, bg, fg);
        break;
    case Glyph::FireBreak:
        // The trees span about 0.075 to 0.405 and 0.595 to 0.925, which leaves bare ground on both
        // sides of the middle line.
        tree(c, b, 0.24f, 0.42f, 0.3f, fg);
        tree(c, b, 0.76f, 0.42f, 0.3f, fg);
        stroke(c, b, 0.5f, 0.08f, 0.5f, 0.92f, 0.05f, fg);
        break;
    case Glyph::Dna:
        for (int i = 0; i < 12; ++i) {
            // Twelve steps of 0.07 run from 0.08 to 0.92, nearly one full turn of the sine. The
            // strands are half a turn apart and so mirror each other about the middle, and even
            // steps add a rung, six in all.
            const float v0 = 0.08f + i * 0.07f, v1 = v0 + 0.07f;
            auto x = [](float v, float ph) { return 0.5f + 0.28f * std::sin(v * 7.0f + ph); };
            stroke(c, b, x(v0, 0), v0, x(v1, 0), v1, 0.08f, fg);
            stroke(c, b, x(v0, 3.14f), v0, x(v1, 3.14f), v1, 0.08f, fg);
            if (i % 2 == 0) stroke(c, b, x(v0, 0), v0, x(v0, 3.14f), v0, 0.04f, fg);
        }
        break;
    case Glyph::Fence:
        for (float u : {0.16f, 0.5f, 0.84f}) polygon(c, b, {{u - 0.07f, 0.28f}, {u, 0.16f}, {u + 0.07f, 0.28f}, {u + 0.07f, 0.9f}, {u - 0.07f, 0.9f}}, fg);
        stroke(c, b, 0.06f, 0.42f, 0.94f, 0.42f, 0.08f, fg);
        stroke(c, b, 0.06f, 0.7f, 0.94f, 0.7f, 0.08f, fg);
        break;
    case Glyph::Binoculars:
        disc(c, b, 0.28f, 0.62f, 0.22f, fg);
        disc(c, b, 0.72f, 0.62f, 0.22f, fg);
        c.fillRect(int(b.px(0.18f)), int(b.py(0.22f)), int(0.2f * b.s), int(0.4f * b.s), fg);
        c.fillRect(int(b.px(0.62f)), int(b.py(0.22f)), int(0.2f * b.s), int(0.4f * b.s), fg);
        // The bridge runs from 0.38 to 0.62, exactly between the inner sides of the two barrels,
        // so it has to change with them.
        c.fillRect(int(b.px(0.38f)), int(b.py(0.4f)), int(0.24f * b.s), int(0.16f * b.s), fg);
        disc(c, b, 0.28f, 0.64f, 0.1f, bg);
        disc(c, b, 0.72f, 0.64f, 0.1f, bg);
        break;
    case Glyph::Cap:
        polygon(c, b, {{0.5f, 0.16f}, {0.96f, 0.38f}, {0.5f, 0.6f}, {0.04f, 0.38f}}, fg);
        polygon(c, b, {{0.24f, 0.5f}, {0.76f, 0.5f}, {0.76f, 0.76f}, {0.5f, 0.86f}, {0.24f, 0.76f}}, fg);
        stroke(c, b, 0.86f, 0.42f, 0.86f, 0.74f, 0.05f, fg);
        break;
    case Glyph::Hammer:
        // The handle ends inside the head polygon, which hides the joint.
        stroke(c, b, 0.24f, 0.86f, 0.62f, 0.38f, 0.12f, fg);
        polygon(c, b, {{0.4f, 0.22f}, {0.62f, 0.08f}, {0.92f, 0.4f}, {0.72f, 0.54f}}, fg);
        break;
    case Glyph::Star: {
        std::vector<PointF> pts;
        for (int i = 0; i < 10; ++i) {
            // Starts at the top and goes round in steps of 36 degrees, alternating tips and
            // notches. The centre is at 0.54 because the lower tips reach down just 0.37 against
            // 0.46 for the top one; this leaves about 0.08 free above and 0.09 below.
            const float a = -1.5708f + float(i) * 3.14159f / 5.0f;
            const float r = i % 2 == 0 ? 0.46f : 0.2f;
            pts.push_back(b.p(0.5f + r * std::cos(a), 0.54f + r * std::sin(a)));
        }
        c.fillPolygon(pts, fg);
        break;
    }
    case Glyph::Handcuffs:
        ring(c, b, 0.28f, 0.6f, 0.2f, 0.1f, fg);
        ring(c, b, 0.72f, 0.6f, 0.2f, 0.1f, fg);
        stroke(c, b, 0.4f, 0.36f, 0.6f, 0.36f, 0.09f, fg);
        break;
    case Glyph::Syringe:
        // Barrel, needle and plunger rod lie on one diagonal, where u + v is 1, and the crossbar
        // meets it at a right angle at the barrel's end. A part moved off that line would look
        // bent.
        stroke(c, b, 0.22f, 0.78f, 0.7f, 0.3f, 0.2f, fg);
        stroke(c, b, 0.7f, 0.3f, 0.9f, 0.1f, 0.05f, fg);
        stroke(c, b, 0.16f, 0.72f, 0.28f, 0.84f, 0.08f, fg);
        stroke(c, b, 0.08f, 0.92f, 0.2f, 0.8f, 0.06f, fg);
        stroke(c, b, 0.36f, 0.6f, 0.44f, 0.52f, 0.05f, bg);
        break;
    case Glyph::Paw:
        ellipse(c, b, 0.5f, 0.66f, 0.24f, 0.2f, fg);
        for (auto [u, v] : {std::pair{0.2f, 0.42f}, {0.38f, 0.24f}, {0.62f, 0.24f}, {0.8f, 0.42f}}) ellipse(c, b, u, v, 0.1f, 0.12f, fg);
        break;
    case Glyph::Reserve:
        polygon(c, b, {{0.5f, 0.04f}, {0.9f, 0.18f}, {0.86f, 0.58f}, {0.5f, 0.96f}, {0.14f, 0.58f}, {0.1f, 0.18f}}, fg);
        // Swapping in bg makes the tree a cut-out in the shield, so it must follow the shield. It
        // spans v 0.22 to 0.7, inside the outline.
        tree(c, b, 0.5f, 0.5f, 0.28f, bg);
        break;
    case Glyph::Heart:
        disc(c, b, 0.32f, 0.36f, 0.2f, fg);
        disc(c, b, 0.68f, 0.36f, 0.2f, fg);
        // The upper corners sit almost exactly on the discs' rims, 0.199 from their centres
        // against a radius of 0.2, so the sides continue the curves without a notch.
        polygon(c, b, {{0.13f, 0.42f}, {0.87f, 0.42f}, {0.5f, 0.9f}}, fg);
        break;
    case Glyph::House:
        polygon(c, b, {{0.5f, 0.08f}, {0.95f, 0.5f}, {0.05f, 0.5f}}, fg);
        // The walls start at 0.46, above the roof's lower edge at 0.5, so that rounding to pixels
        // cannot open a gap. Door and walls both end at 0.92.
        c.fillRect(int(b.px(0.16f)), int(b.py(0.46f)), int(0.68f * b.s), int(0.46f * b.s), fg);
        c.fillRect(int(b.px(0.42f)), int(b.py(0.62f)), int(0.16f * b.s), int(0.3f * b.s), bg);
        break;
    case Glyph::People:
        disc(c, b, 0.34f, 0.28f, 0.14f, fg);
        ellipse(c, b, 0.34f, 0.78f, 0.24f, 0.26f, fg);
        disc(c, b, 0.7f, 0.34f, 0.12f, fg);
        ellipse(c, b, 0.72f, 0.8f, 0.2f, 0.22f, fg);
        // Trims the bodies, which reach about 1.04 and 1.02, to a flat edge at 0.92. The strip
        // covers the full width of the box and runs past its bottom, so bg shows there too.
        c.fillRect(int(b.px(0.0f)), int(b.py(0.92f)), int(b.s), int(0.2f * b.s), bg);
        break;
    case Glyph::Coin:
        // A stack of coins, the top one showing its rim.
        for (float v : {0.84f, 0.7f, 0.56f}) {
            // The lowest coin goes first and each higher one overlaps it. The three ellipses, each
            // a little higher, leave an fg edge 0.04 deep, a bg line of 0.02 and then the face;
            // for the lowest they end at 0.98, 0.94 and 0.92.
            ellipse(c, b, 0.5f, v, 0.42f, 0.14f, fg);
            ellipse(c, b, 0.5f, v - 0.04f, 0.42f, 0.14f, bg);
            ellipse(c, b, 0.5f, v - 0.06f, 0.42f, 0.14f, fg);
        }
        ellipse(c, b, 0.5f, 0.34f, 0.42f, 0.2f, fg);
        c.strokeEllipse(b.px(0.5f), b.py(0.34f), 0.3f * b.s, 0.13f * b.s, bg, std::max(1.0f, 0.05f * b.s));
        break;
    case Glyph::Chart:
        // The bars grow upwards from a shared base: top plus height is 0.9 for each, so changing
        // one number means changing the other.
        c.fillRect(int(b.px(0.12f)), int(b.py(0.56f)), int(0.18f * b.s), int(0.34f * b.s), fg);
        c.fillRect(int(b.px(0.41f)), int(b.py(0.32f)), int(0.18f * b.s), int(0.58f * b.s), fg);
        c.fillRect(int(b.px(0.7f)), int(b.py(0.12f)), int(0.18f * b.s), int(0.78f * b.s), fg);
        break;
    case Glyph::Back:
        polygon(c, b, {{0.06f, 0.42f}, {0.42f, 0.1f}, {0.42f, 0.3f}, {0.62f, 0.3f}, {0.86f, 0.42f}, {0.94f, 0.66f},
                       {0.9f, 0.9f}, {0.76f, 0.66f}, {0.62f, 0.56f}, {0.42f, 0.56f}, {0.42f, 0.74f}},
                fg);
        break;
    case Glyph::Snowflake:
        for (int i = 0; i < 3; ++i) {
            // Three lines through the centre make six arms of length 0.44.
            const float a = i * 3.14159f / 3.0f, ca = std::cos(a) * 0.44f, sa = std::sin(a) * 0.44f;
            stroke(c, b, 0.5f - ca, 0.5f - sa, 0.5f + ca, 0.5f + sa, 0.08f, fg);
            for (float side : {-1.0f, 1.0f}) {
                // side picks the arm's end and also flips the twigs, so both pairs point outwards.
                // They start at 70% of the arm, 0.308 from the centre, and reach about 0.42 along
                // it, just short of the tip.
                const float ex = 0.5f + side * ca * 0.7f, ey = 0.5f + side * sa * 0.7f;
                const float bx = std::cos(a + 0.6f) * 0.14f * side, by = std::sin(a + 0.6f) * 0.14f * side;
                const float cx = std::cos(a - 0.6f) * 0.14f * side, cy = std::sin(a - 0.6f) * 0.14f * side;
                stroke(c, b, ex, ey, ex + bx, ey + by, 0.06f, fg);
                stroke(c, b, ex, ey, ex + cx, ey + cy, 0.06f, fg);
            }
        }
        break;
    case Glyph::Sun:
        disc(c, b, 0.5f, 0.5f, 0.22f, fg);
        for (int i = 0; i < 8; ++i) {
            const float a = i * 3.14159f / 4.0f;
            // Rays begin at 0.3, beyond the disc's 0.22, so a gap sets them apart from it.
            stroke(c, b, 0.5f + std::cos(a) * 0.3f, 0.5f + std::sin(a) * 0.3f, 0.5f + std::cos(a) * 0.45f,
                   0.5f + std::sin(a) * 0.45f, 0.08f, fg);
        }
        break;
    case Glyph::ZoomIn:
    case Glyph::ZoomOut:
        ring(c, b, 0.42f, 0.42f, 0.28f, 0.1f, fg);
        // The handle starts on the lens's rim, since 0.42 plus 0.28 times cos 45 degrees is about
        // 0.62. Both zoom icons share the lens, handle and horizontal bar, and the upright bar
        // turns the minus into a plus.
        stroke(c, b, 0.62f, 0.62f, 0.9f, 0.9f, 0.15f, fg);
        stroke(c, b, 0.3f, 0.42f, 0.54f, 0.42f, 0.08f, fg);
        if (g == Glyph::ZoomIn) stroke(c, b, 0.42f, 0.3f, 0.42f, 0.54f, 0.08f, fg);
        break;
    }
}

} // namespace art

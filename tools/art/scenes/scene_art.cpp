// scene_art <description>... <output folder>
// The scenes library's data: reads the scene descriptions (a scene given again in a later one
// gains what that one adds, as the mini-games add their pictures and actors to the template), paints every picture it names (the
// actors' frames with a palette for each actor, the backgrounds and static pictures in 16 bits),
// and writes the project, the scene packs and their files as scenewrite does.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "scene_description.h"
#include "foto_paint.h"
#include "sea_paint.h"
#include "talks_paint.h"
#include "scene_paint.h"
#include "tg/file_io.h"

using scenewrite::PictureDef;
using scenewrite::SceneDef;
using tg::Canvas;
using tg::Rgba;

namespace {

uint32_t key444(Rgba c) { return uint32_t(c.r >> 4) << 8 | uint32_t(c.g >> 4) << 4 | uint32_t(c.b >> 4); }

// 254 colours for a group of frames by popularity of 12-bit colour cells (averaged within each
// cell); index 255 stays white and transparent, and no other entry may be pure white.
std::array<uint32_t, 256> paletteFor(const std::vector<const Canvas*>& frames) {
    struct Cell {
        uint64_t n = 0, r = 0, g = 0, b = 0;
    };
    std::map<uint32_t, Cell> cells;
    for (const Canvas* c : frames)
        for (const Rgba& p : c->pixels()) {
            if (p.a < 128) continue;
            Cell& cell = cells[key444(p)];
            ++cell.n;
            cell.r += p.r;
            cell.g += p.g;
            cell.b += p.b;
        }
    std::vector<std::pair<uint64_t, uint32_t>> order;
    for (auto& [k, cell] : cells) {
        uint32_t r = uint32_t(cell.r / cell.n), g = uint32_t(cell.g / cell.n), b = uint32_t(cell.b / cell.n);
        if (r == 255 && g == 255 && b == 255) b = 254;
        order.emplace_back(cell.n, r << 16 | g << 8 | b);
    }
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    std::array<uint32_t, 256> pal{};
    for (size_t i = 0; i < 255 && i < order.size(); ++i) pal[i] = order[i].second;
    pal[255] = 0xFFFFFF;
    return pal;
}

std::vector<uint8_t> indexed(const Canvas& c, const std::array<uint32_t, 256>& pal, size_t used) {
    std::vector<uint8_t> out(size_t(c.width()) * size_t(c.height()), 255);
    std::map<uint32_t, uint8_t> memo;
    for (size_t i = 0; i < out.size(); ++i) {
        const Rgba p = c.pixels()[i];
        if (p.a < 128) continue;
        const uint32_t rgb = uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b;
        auto it = memo.find(rgb);
        if (it == memo.end()) {
            int best = 0;
            long bestD = 1L << 40;
            for (size_t k = 0; k < used; ++k) {
                const long dr = long(pal[k] >> 16) - p.r, dg = long((pal[k] >> 8) & 255) - p.g, db = long(pal[k] & 255) - p.b;
                const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
                if (d < bestD) bestD = d, best = int(k);
            }
            it = memo.emplace(rgb, uint8_t(best)).first;
        }
        out[i] = it->second;
    }
    return out;
}

bool paintScene(SceneDef& scene, std::vector<std::string>& errors) {
    // Declared pictures (backgrounds and static objects) are painted at their size.
    std::set<std::string> declared;
    for (PictureDef& p : scene.pictures) {
        declared.insert(p.name);
        if (p.packing != scenewrite::Packing::Rgb565) continue;
        Canvas c;
        if (!scenes_art::paintPicture(p.name, p.width, p.height, c) && !foto_art::paintPicture(p.name, p.width, p.height, c) &&
            !sea_art::paintPicture(p.name, p.width, p.height, c) && !talks_art::paintPicture(p.name, p.width, p.height, c)) {
            errors.push_back("scene " + std::to_string(scene.number) + ": nothing paints " + p.name);
            return false;
        }
        p.canvas = c;
        p.keyed = std::any_of(c.pixels().begin(), c.pixels().end(), [](const Rgba& q) { return q.a < 128; });
    }
    // The actors' pictures, with one palette for each actor.
    for (scenewrite::ActorDef& a : scene.actorDefs) {
        std::vector<std::pair<std::string, std::array<int, 3>>> names; // name, hot
        auto add = [&](const std::string& n, int hx, int hy) {
            if (declared.count(n)) return;
            for (auto& e : names)
                if (e.first == n) return;
            names.push_back({n, {hx, hy, 0}});
        };
        for (auto& p : a.poses) add(p.picture, p.hot[0], p.hot[1]);
        for (auto& m : a.movements)
            for (auto& f : m.frames) add(f.picture, f.hot[0], f.hot[1]);
        std::vector<Canvas> canvases(names.size());
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string& n = names[i].first;
            // The frame's size from its hot spot: the feet at the bottom middle.
            const int hx = names[i].second[0], hy = names[i].second[1];
            if (!scenes_art::paintFrame(n, hx * 2, hy + 6, hx, hy, canvases[i]) &&
                !foto_art::paintFrame(n, hx * 2, hy + 6, hx, hy, canvases[i]) &&
                !sea_art::paintFrame(n, hx * 2, hy + 6, hx, hy, canvases[i]) &&
                !talks_art::paintFrame(n, hx * 2, hy + 6, hx, hy, canvases[i])) {
                errors.push_back("actor " + std::to_string(a.number) + ": nothing paints " + n);
                return false;
            }
        }
        std::vector<const Canvas*> group;
        for (auto& c : canvases) group.push_back(&c);
        scenewrite::PaletteDef pal;
        pal.name = a.colours;
        pal.rgb = paletteFor(group);
        const size_t used = 255;
        for (size_t i = 0; i < names.size(); ++i) {
            PictureDef p;
            p.name = names[i].first;
            p.width = canvases[i].width();
            p.height = canvases[i].height();
            p.packing = scenewrite::Packing::Rle;
            p.indices = indexed(canvases[i], pal.rgb, used);
            scene.pictures.push_back(std::move(p));
            declared.insert(names[i].first);
        }
        scene.palettes.push_back(pal);
    }
    return true;
}

// The scenes of a further description join the project; one that the project has already gains
// its pictures, palettes, objects, actors, queues and records.
void mergeInto(scenewrite::ProjectDef& project, scenewrite::ProjectDef&& more) {
    auto append = [](auto& to, auto& from) { to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end())); };
    for (SceneDef& s : more.scenes) {
        auto same = std::find_if(project.scenes.begin(), project.scenes.end(), [&](const SceneDef& t) { return t.number == s.number; });
        if (same == project.scenes.end()) {
            project.scenes.push_back(std::move(s));
            continue;
        }
        append(same->pictures, s.pictures);
        append(same->palettes, s.palettes);
        append(same->objects, s.objects);
        append(same->actors, s.actors);
        append(same->actorDefs, s.actorDefs);
        append(same->queues, s.queues);
        append(same->borrowed, s.borrowed);
        append(same->dataFiles, s.dataFiles);
    }
    append(project.loosePictures, more.loosePictures);
    append(project.loosePalettes, more.loosePalettes);
    // The project lists scenes, and a scene its objects and actors, by ascending number.
    std::stable_sort(project.scenes.begin(), project.scenes.end(), [](const SceneDef& a, const SceneDef& b) { return a.number < b.number; });
    for (SceneDef& s : project.scenes) {
        std::stable_sort(s.objects.begin(), s.objects.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        std::stable_sort(s.actors.begin(), s.actors.end());
        std::stable_sort(s.actorDefs.begin(), s.actorDefs.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: scene_art <description>... <output folder>\n");
        return 2;
    }
    std::string text, error;
    if (!tg::readTextFile(argv[1], text, &error)) {
        std::fprintf(stderr, "scene_art: %s\n", error.c_str());
        return 1;
    }
    const std::string file = tg::baseName(argv[1]);
    scenewrite::ProjectDef project;
    std::vector<std::string> errors;
    scenewrite::Output out;
    bool parsed = scenewrite::parseDescription(text, file, project, errors);
    for (int i = 2; parsed && i < argc - 1; ++i) {
        std::string more;
        if (!tg::readTextFile(argv[i], more, &error)) {
            std::fprintf(stderr, "scene_art: %s\n", error.c_str());
            return 1;
        }
        scenewrite::ProjectDef extra;
        parsed = scenewrite::parseDescription(more, tg::baseName(argv[i]), extra, errors);
        if (parsed) mergeInto(project, std::move(extra));
    }
    if (parsed) {
        for (SceneDef& s : project.scenes)
            if (!paintScene(s, errors)) break;
        if (errors.empty() && scenewrite::checkProject(project, file, errors)) scenewrite::buildOutput(project, out, errors);
    }
    if (!errors.empty()) {
        for (const std::string& e : errors) std::fprintf(stderr, "scene_art: %s\n", e.c_str());
        return 1;
    }
    const std::filesystem::path root(argv[argc - 1]);
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    bool ok = true;
    for (const auto& f : out.loose) ok = tg::writeFile((root / f.name).string(), f.bytes, &error) && ok;
    for (const auto& [name, bytes] : out.packs) ok = tg::writeFile((root / name).string(), bytes, &error) && ok;
    if (!ok) {
        std::fprintf(stderr, "scene_art: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

// The text description from which scenewrite makes the scene data: a project, its scenes with
// their pictures, palettes, background tiles, static objects, queue templates and borrowed-object
// records. One statement per line, words separated by blanks, "key=value" arguments, '#' starts
// a comment, text in double quotes may hold blanks.
//
//   project version=8 cell=8 scroll=10 title="..." name="..." changed=0
//   palette <name.col>                      a palette: index 255 is white, no other entry is
//     entry <index> <0xRRGGBB>
//   picture <name.ext> <width> <height> packing=rle|cmp|565 [x= y= id=]
//     fill <value>                          a palette index, or 0xRRGGBB for 565
//     rect <x> <y> <w> <h> <value>          value "transparent": index 255, or the colour key
//     pixel <x> <y> <value>
//     ao <x> <y> <w> <h> <id>               grid cells under the pixel rectangle get the id
//   scene <number> name="..." second="..." pack=yes|no compress=yes|no
//     (palettes and pictures of the scene, as above)
//     background [width= height=] [picture=<name>]   the first object: depth 0, a transparent
//       ao ...                     1 x 1 picture ("NNNN.bg") of the tiles' full size
//     tiles across=<n> down=<n>
//       tile <picture name>                  across-major: [0][0], [0][1], ...
//     object id= name="..." picture=<name> x= y= depth= [zones=<id>,<id>...]
//     actors <number>...                     "ani" numbers the scene names
//     queue <number> [id=]
//       command code= [obj= x= y= param= p20= p24= p28= wait= instance= num=]
//     borrowed <number> [id=] [name="..."]
//       pair scene= object=
//     datafiles <name>...                    the scene's data-file list ("shd", on the disk)
//
// Pictures and palettes given before the first scene are written as loose files.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tg/canvas.h"

namespace scenewrite {

enum class Packing { Rle, Cmp, Rgb565 };

struct AoRect {
    int x = 0, y = 0, w = 0, h = 0;
    uint16_t id = 0;
};

struct PaletteDef {
    std::string name;
    std::array<uint32_t, 256> rgb{};
    int line = 0;
};

struct PictureDef {
    std::string name;
    int width = 0, height = 0;
    Packing packing = Packing::Rle;
    int32_t x = 0, y = 0;
    uint16_t id = 0;
    std::vector<uint8_t> indices; // 8-bit: rows top first
    tg::Canvas canvas;            // 16-bit
    bool keyed = false;           // 16-bit: some pixel is transparent
    std::vector<AoRect> ao;
    int line = 0;
};

struct ObjectDef {
    uint16_t id = 0;
    std::string name, picture;
    int32_t x = 0, y = 0;
    uint16_t depth = 0;
    std::vector<uint16_t> zones;
    int line = 0;
};

struct CommandDef {
    uint16_t object = 0;
    int32_t code = 0, x = 0, y = 0, param = 0, p20 = 0, p24 = 0, p28 = 0, wait = 0, instance = 0, num = 0;
};

struct QueueDef {
    uint16_t number = 0, id = 0;
    std::vector<CommandDef> commands;
    int line = 0;
};

struct BorrowedDef {
    uint16_t number = 0, id = 0;
    std::string name;
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    int line = 0;
};

struct SceneDef {
    uint16_t number = 0;
    std::string name, second;
    bool pack = true, compress = true;
    bool hasBackground = false;
    int bgWidth = -1, bgHeight = -1;
    std::string bgPicture; // version 3 and below: the background's own picture
    std::vector<AoRect> bgAo;
    int across = 0, down = 0;
    std::vector<std::string> tiles;
    std::vector<ObjectDef> objects;
    std::vector<uint16_t> actors;
    std::vector<QueueDef> queues;
    std::vector<BorrowedDef> borrowed;
    std::vector<PictureDef> pictures;
    std::vector<PaletteDef> palettes;
    std::vector<std::string> dataFiles;
    int line = 0;
};

struct ProjectDef {
    std::string title = "Playlets", name = "Playlets";
    int32_t version = 8;
    uint16_t cell = 8;
    int32_t scroll = 10;
    int32_t changed = 0;
    std::vector<SceneDef> scenes;
    std::vector<PictureDef> loosePictures;
    std::vector<PaletteDef> loosePalettes;
};

// Reads the description; false with "file:line: reason" lines in errors.
bool parseDescription(const std::string& text, const std::string& file, ProjectDef& out,
                      std::vector<std::string>& errors);
// What the engine needs of the data: false with the reasons.
bool checkProject(const ProjectDef& p, const std::string& file, std::vector<std::string>& errors);

// The files of the data set: name and bytes, and which pack (0 for loose files) they go into.
struct OutputFile {
    std::string name;
    std::vector<uint8_t> bytes;
};
struct Output {
    std::vector<OutputFile> loose;                                 // into the output folder
    std::vector<std::pair<std::string, std::vector<uint8_t>>> packs; // pack name, pack bytes
};
// Everything the project makes; false with reasons when a picture cannot be made.
bool buildOutput(const ProjectDef& p, Output& out, std::vector<std::string>& errors);

// The 1 x 1 transparent picture of a background object, and the RLE form of an indexed picture
// exactly as the engine's Encode makes it (transparent index 255).
std::vector<uint8_t> transparentPixel();
std::vector<uint8_t> encodeForm(int width, int height, const std::vector<uint8_t>& topFirstIndices);
// The grid's file name for a picture, as the engine derives it.
std::string gridName(const std::string& pictureName);
// The name of a scene's transparent background picture ("0005.bg"); its grid is "0005.gg".
std::string backgroundName(uint16_t scene);

} // namespace scenewrite

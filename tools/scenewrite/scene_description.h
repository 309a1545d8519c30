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
//     actor <number> name="..." [x= y= depth= colours=<palette of the scene>]
//       pose <picture id> picture=<name> [hot=x,y foot=l,t,r,b wait= event= description="..."]
//       movement <number> start=<pose> end=<pose> [name="..." startoffset=x,y endoffset=x,y plan=0|1]
//         frame <picture name> [offset=x,y hot=x,y foot=l,t,r,b wait= event=]
//       movement <number> mirror=<earlier movement number>
//                                            the actor's "ani", its "mov" files and its "col"
//                                            file; the number joins the scene's actor list
//     sounds                                 the scene's sound list ("sls", on the disk) and its
//       sound id= file=<name.wav> [description="..." kind=<object> tone=<Hz> ms= rate= bits=8|16
//             channels=1|2]                  sound pack "0017NNNN.nl" of synthesised tones
//
// Poses and frames are 8-bit pictures of the scene; their hot spot defaults to the picture's
// centre and their foot rectangle to its lower third. Pose ids do not use bit 0x4000, which marks
// the mirrored poses the engine makes; start= and end= may name them. A queue whose waiting
// command has nothing that ends it (codes 3, 4, 6, 8, 9, 12 to 17, unknown codes, 7 with num 0)
// is refused, and so is a command 18 naming a template the scene does not have.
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

struct PoseDef {
    uint16_t id = 0;
    std::string picture, description;
    bool hasHot = false, hasFoot = false;
    int32_t hot[2] = {0, 0};
    int32_t foot[4] = {0, 0, 0, 0};
    int16_t wait = 0, event = 0;
    int line = 0;
};

struct FrameDef {
    std::string picture;
    int32_t offset[2] = {0, 0};
    bool hasHot = false, hasFoot = false;
    int32_t hot[2] = {0, 0};
    int32_t foot[4] = {0, 0, 0, 0};
    int16_t wait = 0, event = 0;
    int line = 0;
};

struct MovementDef {
    uint16_t number = 0;
    std::string name;
    uint16_t start = 0, end = 0;
    int32_t startOffset[2] = {0, 0}, endOffset[2] = {0, 0};
    int32_t plan = 1;
    int mirror = -1; // the source movement's number
    std::vector<FrameDef> frames;
    int line = 0;
};

struct ActorDef {
    uint16_t number = 0;
    std::string name, colours;
    int32_t x = 0, y = 0;
    uint16_t depth = 0;
    std::vector<PoseDef> poses;
    std::vector<MovementDef> movements;
    int line = 0;
};

struct SoundDef {
    int32_t id = 0;
    std::string file, description;
    int16_t kind = 0;
    int tone = 440, ms = 200, rate = 11025, bits = 8, channels = 1;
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
    std::vector<ActorDef> actorDefs;
    bool hasSounds = false;
    std::vector<SoundDef> sounds;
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
// A RIFF WAVE file of 8- or 16-bit PCM: a sine of the tone, faded in and out.
std::vector<uint8_t> toneWav(int tone, int ms, int rate, int bits, int channels);
// Whether a waiting command of that code and num is ever ended by anything.
bool waitEnds(int32_t code, int32_t num);

} // namespace scenewrite

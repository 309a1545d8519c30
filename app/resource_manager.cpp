/*
 * Finds game resources by identifier or name, loads them on first use and keeps them for later
 * calls. The getters check the identifier against its table and ask a cache, whose load calls back
 * into the manager's loadPicture, loadFont or loadSound. Those find the pack file through
 * searchPath_ and read the entry from it, so readFolders has to run before the first request.
 * Packs, palettes and texts sit in maps of their own, where a failed lookup is stored too and not
 * tried again.
 */
#include "app/resource_manager.h"

#include <strings.h>

#include "app/profile_file.h"
#include "app/resource_tables.h"
#include "app/string_utils.h"
#include "og/ograf.h"
#include "sys/cursor.h"

namespace {
constexpr size_t kSectionBytes = 4096;
// Searched in this order; the first pack with entries for a key supplies the whole text.
const char* const kTextPacks[] = {"txt1.pak", "txt2.pak", "txt3.pak", "txt4.pak"};

// The text of a section's entries: each entry without its first and last character (the quotes
// around the line), "<br>" turned into a line feed, all joined without a separator.
std::string joinTextEntries(ProfileSection& section) {
    std::string text;
    for (std::string entry = section.next(); !entry.empty(); entry = section.next()) {
        // Too short to hold both quotes; skipped without ending the text.
        if (entry.size() < 2) continue;
        std::string line = entry.substr(1, entry.size() - 2);
        for (size_t p = line.find("<br>"); p != std::string::npos; p = line.find("<br>", p + 1))
            line.replace(p, 4, 1, '\n');
        text += line;
    }
    return text;
}

// The picture given for identifiers outside the table: draws nothing, measures 0.
QibImage& emptyPicture() {
    static QibImage empty(nullptr, nullptr);
    return empty;
}
} // namespace

// ---- caches ----

Image* PictureCache::load(int id) {
    // The row is used unchecked: getPicture lets only identifiers from the table through, and the
    // other getters do the same for their caches.
    const PictureRow* row = findPictureRow(id);
    return owner_.loadPicture(row->file, row->palette).release();
}

OgTextStyle* FontCache::load(int id) {
    const FontRow* row = findFontRow(id);
    return owner_.loadFont(row->file);
}

// The font block belongs to the graphics library and the style to new, so each is released its own
// way, the font first because the style holds its pointer.
void FontCache::free(OgTextStyle* item) {
    if (!item) return;
    ogFree(item->font);
    delete item;
}

ISound* SoundCache::load(int id) {
    const SoundRow* row = findSoundRow(id);
    return owner_.loadSound(row->file, row->flags).release();
}

// Cursors are loaded from loose files on the search path, not from a pack.
sys::Cursor* CursorCache::load(int id) {
    const CursorRow* row = findCursorRow(id);
    std::string path;
    if (!owner_.searchPath().findFile(row->file, path)) return nullptr;
    return sys::loadCursorFromFile(path);
}

void CursorCache::free(sys::Cursor* item) {
    // Deselected first, so that the current cursor is not left pointing at a destroyed one.
    if (sys::currentCursor() == item) sys::setCursor(nullptr);
    sys::destroyCursor(item);
}

// ---- manager ----

ResourceManager::ResourceManager() : pictures_(*this), fonts_(*this), sounds_(*this), cursors_(*this) {}

ResourceManager::~ResourceManager() {
    // Pictures may point into open packs, so everything goes before the packs close.
    pictures_.clear();
    fonts_.clear();
    sounds_.clear();
    cursors_.clear();
    // Images were given pointers to these shared palettes, so the palettes go after the pictures.
    for (auto& [name, palette] : palettes_) ogFree(palette);
    palettes_.clear();
    texts_.clear();
    for (auto& [path, pack] : packs_) ogClosePack(pack);
    packs_.clear();
}

void ResourceManager::readFolders(const std::string& programFolder, const ProfileFile& ini) {
    ProfileSection section = ini.readSection("folders", kSectionBytes);
    for (std::string entry = section.next(); !entry.empty(); entry = section.next()) {
        if (entry.size() < 3) continue; // a key, "=" and at least one character of folder
        // The key is taken to be one character: "a=gfx" gives "gfx". It is appended without a
        // separator, so programFolder must end in one.
        searchPath_.addFolder(programFolder + entry.substr(2));
    }
}

// Paths that differ only in case share one open pack. A null result is stored as well, so a pack
// that failed to open is not opened again.
OgPack* ResourceManager::getPack(const std::string& path) {
    std::string key = toLowerCopy(path);
    auto it = packs_.find(key);
    if (it != packs_.end()) return it->second;
    OgPack* pack = path.empty() ? nullptr : ogOpenPack(path.c_str(), 0);
    packs_[key] = pack;
    return pack;
}

OgPack* ResourceManager::findPack(const char* name) {
    std::string path;
    searchPath_.findFile(name, path);
    return getPack(path);
}

Image* ResourceManager::getPicture(int id) {
    if (!findPictureRow(id)) return &emptyPicture();
    return pictures_.get(id);
}

// Identifiers outside the table got the shared empty picture, which no cache holds, so there is
// nothing to release.
void ResourceManager::releasePicture(int id) {
    if (findPictureRow(id)) pictures_.release(id);
}

// An unknown identifier falls back to font 0, so the font table must have a row 0.
OgTextStyle* ResourceManager::getFont(int id) { return fonts_.get(findFontRow(id) ? id : 0); }

// The table ends at the row with id -1. Unlike getFont, an unknown name gives null and no
// substitute.
OgTextStyle* ResourceManager::getFontByName(const std::string& file) {
    for (const FontRow* r = kFontTable; r->id != -1; ++r)
        if (strcasecmp(r->file, file.c_str()) == 0) return fonts_.get(r->id);
    return nullptr;
}

ISound* ResourceManager::getSound(int id) {
    if (!SoundSystem::available() || !findSoundRow(id)) return nullptr;
    return sounds_.get(id);
}

sys::Cursor* ResourceManager::getCursor(int id) {
    if (!findCursorRow(id)) return nullptr;
    return cursors_.get(id);
}

std::unique_ptr<Image> ResourceManager::loadPicture(const char* file, const char* paletteFile) {
    OgPack* pack = findPack("gfx.pak");
    bool dib = std::string(file).find(".dib") != std::string::npos;
    int entry = ogFindEntry(pack, file);
    OgPicture* picture = nullptr;
    OgPictureHeader header;
    // A .dib stored unpacked is not loaded: only its header is read and picture stays null. Other
    // pictures, and packed .dib entries, are loaded whole.
    if (!dib || ogIsPacked(pack, entry)) {
        picture = ogLoadEntry(pack, entry);
        if (dib) ogGetDesc(picture, &header);
    } else if (entry >= 0) {
        // The test for entry >= 0 matters, since -1 combined with the flag would still be -1.
        ogReadDesc(pack, entry | OG_DESC_IN_PACK, &header);
    }
    const OgPalette* palette = paletteFile ? getPalette(paletteFile, pack) : nullptr;
    if (dib) return std::make_unique<DibImage>(picture, palette, header);
    return std::make_unique<QibImage>(picture, palette);
}

OgTextStyle* ResourceManager::loadFont(const char* file) {
    OgPack* pack = findPack("fnt.pak");
    OgFont* font = ogLoadFont(pack, file);
    auto* style = new OgTextStyle();
    style->shadowColour = 0;
    style->shadowOffset = 1;
    ogInitTextStyle(font, style);
    style->font = font;
    return style;
}

SoundPtr ResourceManager::loadSound(const char* file, uint32_t flags) {
    if (!SoundSystem::available()) return nullptr;
    OgPack* pack = findPack("snd.pak");
    uint8_t* data = nullptr;
    size_t size = 0;
    if (!ogReadEntry(pack, ogFindEntry(pack, file), &data, &size)) return nullptr;
    SoundPtr sound = SoundSystem::createSoundFromData(data, size, flags);
    ogFree(data); // the sound holds its own copy
    return sound;
}

// The key is the file name without the pack, so the first palette loaded under a name serves all
// later requests for it.
const OgPalette* ResourceManager::getPalette(const char* paletteFile, OgPack* pack) {
    std::string key = toLowerCopy(paletteFile);
    auto it = palettes_.find(key);
    if (it != palettes_.end()) return it->second;
    OgPalette* palette = ogLoadPalette(pack, ogFindEntry(pack, paletteFile));
    palettes_[key] = palette;
    return palette;
}

// The result refers to the cached string, so it must not be used after forgetText for the same
// key. A key found in no pack is cached as an empty text.
const std::string& ResourceManager::getText(const std::string& key) {
    auto it = texts_.find(key);
    if (it != texts_.end()) return it->second;
    std::string text;
    for (const char* packName : kTextPacks) {
        std::string path;
        if (!searchPath_.findFile(packName, path)) continue;
        ProfileSection section = ProfileFile(path).readSection(key.c_str(), kSectionBytes);
        if (section.count() == 0) continue;
        text = joinTextEntries(section);
        break;
    }
    return texts_.emplace(key, std::move(text)).first->second;
}

// The next getText for this key searches the packs again.
void ResourceManager::forgetText(const std::string& key) { texts_.erase(key); }

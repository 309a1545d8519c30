// The one way to the program's resources: pictures, fonts, sounds and cursors by identifier
// (loaded on first use and kept in reference-counted caches), palettes, packs found through the
// search folders, and the texts looked up by key in the text packs.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "app/image.h"
#include "app/search_path.h"
#include "app/service.h"
#include "app/sound_system.h"

struct OgPack;
class ProfileFile;
class ResourceManager;
namespace sys {
struct Cursor;
}

// A reference-counted cache by identifier: load makes an item, free disposes of it.
template <class Item>
class ResourceCache {
public:
    explicit ResourceCache(ResourceManager& owner) : owner_(owner) {}
    virtual ~ResourceCache() = default;

    // The item, loaded on a miss; each call is one reference.
    Item* get(int id) {
        auto it = items_.find(id);
        if (it != items_.end()) {
            ++it->second.refs;
            return it->second.item;
        }
        Item* item = load(id);
        items_.emplace(id, Entry{item, 1});
        return item;
    }
    // Drops one reference; at zero the item is freed and the identifier forgotten.
    void release(int id) {
        auto it = items_.find(id);
        if (it == items_.end()) return;
        if (--it->second.refs <= 0) {
            Item* item = it->second.item;
            items_.erase(it);
            free(item);
        }
    }
    bool contains(int id) const { return items_.count(id) != 0; }
    int references(int id) const {
        auto it = items_.find(id);
        return it == items_.end() ? 0 : it->second.refs;
    }
    // Frees every item whatever its count (the shut-down step).
    void clear() {
        auto items = std::move(items_);
        items_.clear();
        for (auto& [id, entry] : items) free(entry.item);
    }

protected:
    virtual Item* load(int id) = 0;
    virtual void free(Item* item) = 0;
    ResourceManager& owner_;

private:
    struct Entry {
        Item* item;
        int refs;
    };
    std::map<int, Entry> items_;
};

class PictureCache : public ResourceCache<Image> {
public:
    using ResourceCache::ResourceCache;
    ~PictureCache() override { clear(); }

protected:
    Image* load(int id) override;
    void free(Image* item) override { delete item; }
};

class FontCache : public ResourceCache<OgTextStyle> {
public:
    using ResourceCache::ResourceCache;
    ~FontCache() override { clear(); }

protected:
    OgTextStyle* load(int id) override;
    void free(OgTextStyle* item) override;
};

class SoundCache : public ResourceCache<ISound> {
public:
    using ResourceCache::ResourceCache;
    ~SoundCache() override { clear(); }

protected:
    ISound* load(int id) override;
    void free(ISound* item) override { SoundRelease()(item); }
};

class CursorCache : public ResourceCache<sys::Cursor> {
public:
    using ResourceCache::ResourceCache;
    ~CursorCache() override { clear(); }

protected:
    sys::Cursor* load(int id) override;
    void free(sys::Cursor* item) override;
};

class ResourceManager : public Service<ResourceManager> {
public:
    ResourceManager();
    virtual ~ResourceManager();

    // Adds program folder + each [folders] entry (from its third character on) to the search path.
    void readFolders(const std::string& programFolder, const ProfileFile& ini);
    SearchPath& searchPath() { return searchPath_; }

    // The pack at that path, opened on first use (a pack that fails to open is remembered as null).
    OgPack* getPack(const std::string& path);
    // The pack of that file name in the search folders.
    OgPack* findPack(const char* name);

    // Cached resources; every call is one reference. An identifier outside the picture table gives
    // an empty picture (null handle, size 0) that is not cached; outside the font table, font 0.
    Image* getPicture(int id);
    void releasePicture(int id);
    OgTextStyle* getFont(int id);
    OgTextStyle* getFontByName(const std::string& file);
    // Null without a sound manager (nothing is loaded then) and for an id outside the table.
    ISound* getSound(int id);
    sys::Cursor* getCursor(int id);
    PictureCache& pictures() { return pictures_; }
    FontCache& fonts() { return fonts_; }
    SoundCache& sounds() { return sounds_; }

    // An uncached picture that the caller owns.
    std::unique_ptr<Image> loadPicture(const char* file, const char* paletteFile);
    OgTextStyle* loadFont(const char* file);
    // An uncached sound of a snd.pak member that the caller owns; null without a sound manager or
    // when the member cannot be read.
    SoundPtr loadSound(const char* file, uint32_t flags);
    const OgPalette* getPalette(const char* paletteFile, OgPack* pack);

    // The text of a key: the first of txt1.pak to txt4.pak whose section has entries wins. A key no
    // pack holds gives the empty text. The reference stays valid until forgetText or destruction.
    const std::string& getText(const std::string& key);
    void forgetText(const std::string& key);
    // The key's text until forgetText, whatever the packs say (tests give texts the packs lack).
    void setText(const std::string& key, const std::string& text) { texts_[key] = text; }

private:
    std::map<std::string, OgPack*> packs_;
    PictureCache pictures_;
    FontCache fonts_;
    SoundCache sounds_;
    CursorCache cursors_;
    std::map<std::string, OgPalette*> palettes_;
    std::map<std::string, std::string> texts_;
    SearchPath searchPath_;
};

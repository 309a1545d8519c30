// Owns every map object: builds them at a new game from geo_enum.ini and geo.cod, updates the
// objects that changed once per frame step, and every pay_deals days takes the running deals'
// costs from their accounts, asking the player or stopping a deal when the money runs out.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/observable.h"
#include "app/service.h"
#include "world/map_object.h"
#include "world/world_types.h"

class ProfileFile;

class MapObjectList : public Service<MapObjectList>, public Tickable, public Serializable, public Observable {
public:
    MapObjectList() = default;
    ~MapObjectList() override;

    // Keys of geo_enum.ini's [enum] section, one a line, each read from its geo.cod section.
    void load();
    void load(const std::vector<std::string>& keys, const ProfileFile& geo);
    // A reset: load, and the first payment falls on the first day.
    void reload();
    void clear();

    void tick() override;
    void payRunningDeals();
    void serialize(SaveSlot& slot) override;

    const std::vector<std::unique_ptr<MapObject>>& objects() const { return objects_; }
    size_t size() const { return objects_.size(); }
    MapObject* at(size_t i) const { return i < objects_.size() ? objects_[i].get() : nullptr; }
    // Whether any object of the type has any of the bits.
    bool anyHas(int32_t type, uint32_t bits) const;
    MapObject* first(int32_t type) const;
    int32_t nextPayDay = 0;

    // The [enum] keys of a geo_enum.ini text (plain, at most 4096 bytes are read).
    static std::vector<std::string> enumKeys(const std::string& path);

private:
    // The objects of a new game: those of the keys, then the fixed ones.
    static std::vector<std::unique_ptr<MapObject>> build(const std::vector<std::string>& keys, const ProfileFile& geo);
    // geo_enum.ini's keys, and the kind letters of those that make an object.
    static std::vector<std::string> diskKeys();
    static std::string kindsOf(const std::vector<std::string>& keys);

    std::vector<std::unique_ptr<MapObject>> objects_;
    // The kinds of the keys the objects in play were built from, when they came from the disk.
    std::optional<std::string> builtKinds_;
};

// The object list as it stands, or null (readers that must not make one).
inline MapObjectList* mapObjects() { return MapObjectList::instance(); }

/*
 * Maps string keys to 16-bit values with a chained hash table whose entries come from blocks the
 * map owns. Lookup, insertion and removal all start from one hash search, and freed entries go
 * onto a list that the next insertion draws from. The bucket array may stay unallocated until the
 * first insertion, so searches and walks treat an empty table as an empty map.
 */
#include "playlets/map_string_to_object.h"

#include "classlib/archive.h"

namespace playlets {

CMapStringToObject::CMapStringToObject(size_t blockSize) : blockSize_(blockSize ? blockSize : 1) {}

// Bytes are sign-extended, so one above 127 lowers the sum: 0xE9 adds -23. "ab" gives 97 * 33 + 98
// = 3299, and overflow wraps modulo 2^32.
uint32_t CMapStringToObject::HashKey(const CString& key) {
    uint32_t h = 0;
    for (size_t i = 0; i < key.GetLength(); ++i) h = h * 33 + uint32_t(int32_t(static_cast<signed char>(key[i])));
    return h;
}

CMapStringToObject::Assoc* CMapStringToObject::find(const CString& key, uint32_t& bucket, uint32_t& hash) const {
    hash = HashKey(key);
    bucket = hash % tableSize_;
    if (table_.empty()) return nullptr;
    for (Assoc* a = table_[bucket]; a; a = a->next)
        if (a->hash == hash && a->key == key) return a;
    return nullptr;
}

CMapStringToObject::Assoc* CMapStringToObject::newAssoc() {
    if (!free_) {
        blocks_.push_back(std::make_unique<Assoc[]>(blockSize_));
        Assoc* b = blocks_.back().get();
        // Each entry is pushed in front of the list, so a block of 4 is handed out from b[3] down
        // to b[0].
        for (size_t i = 0; i < blockSize_; ++i) {
            b[i].next = free_;
            free_ = &b[i];
        }
    }
    Assoc* a = free_;
    free_ = a->next;
    a->next = nullptr;
    return a;
}

void CMapStringToObject::freeAssoc(Assoc* a) {
    a->key.Empty();
    a->value = 0;
    a->next = free_;
    free_ = a;
    --count_;
}

// A missing key is inserted with value 0, so even a read through this operator adds it. The
// returned reference survives later insertions, since blocks never move, until the entry is
// removed.
uint16_t& CMapStringToObject::operator[](const CString& key) {
    uint32_t bucket, hash;
    if (Assoc* a = find(key, bucket, hash)) return a->value;
    if (table_.empty()) table_.assign(tableSize_, nullptr);
    Assoc* a = newAssoc();
    a->hash = hash;
    a->key = key;
    a->value = 0;
    a->next = table_[bucket];
    table_[bucket] = a;
    ++count_;
    return a->value;
}

bool CMapStringToObject::Lookup(const CString& key, uint16_t& value) const {
    uint32_t bucket, hash;
    const Assoc* a = find(key, bucket, hash);
    if (!a) return false;
    value = a->value;
    return true;
}

bool CMapStringToObject::RemoveKey(const CString& key) {
    uint32_t bucket, hash;
    if (!find(key, bucket, hash)) return false;
    for (Assoc** link = &table_[bucket]; *link; link = &(*link)->next) {
        if ((*link)->hash == hash && (*link)->key == key) {
            Assoc* a = *link;
            *link = a->next;
            freeAssoc(a);
            return true;
        }
    }
    return false;
}

void CMapStringToObject::RemoveAll() {
    table_.clear();
    blocks_.clear();
    free_ = nullptr;
    count_ = 0;
}

CMapStringToObject::Position CMapStringToObject::GetStartPosition() const {
    for (Assoc* a : table_)
        if (a) return a;
    return nullptr;
}

void CMapStringToObject::GetNextAssoc(Position& pos, CString& key, uint16_t& value) const {
    if (!pos) return;
    key = pos->key;
    value = pos->value;
    // pos moves on before the caller sees the entry, so that entry may be removed during a walk,
    // but not the one pos now points to.
    if (pos->next) {
        pos = pos->next;
        return;
    }
    for (uint32_t b = pos->hash % tableSize_ + 1; b < table_.size(); ++b) {
        if (table_[b]) {
            pos = table_[b];
            return;
        }
    }
    pos = nullptr;
}

void CMapStringToObject::InitHashTable(uint32_t size, bool allocNow) {
    // The chains depend on hash % tableSize_, so the size changes only while no entry exists; 0
    // would break that division.
    if (count_ != 0 || size == 0) return;
    tableSize_ = size;
    table_.clear();
    if (allocNow) table_.assign(tableSize_, nullptr);
}

void CMapStringToObject::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteU16(uint16_t(count_));
        for (Position p = GetStartPosition(); p;) {
            CString key;
            uint16_t value;
            GetNextAssoc(p, key, value);
            ar.WriteString(key);
        }
        return;
    }
    const uint16_t n = ar.ReadU16();
    if (!ar.Holds(n, 1)) return;
    for (uint16_t i = 0; i < n; ++i) {
        CString key = ar.ReadString();
        if (ar.Failed()) return;
        (*this)[key] = 0;
    }
}

} // namespace playlets

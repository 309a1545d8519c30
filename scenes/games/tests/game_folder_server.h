// A test server that lends the built game folder's fonts and texts, so that the scenes' windows and
// captions read as they do in the game.
#pragma once

#include <map>
#include <string>

#include "fake_server.h"
#include "sys/profile.h"

class GameFolderServer : public FakeServer {
public:
    GameFolderServer() { pack_ = ogOpenPack((folder_ + "data/fnt.pak").c_str(), 0); }
    ~GameFolderServer() override {
        if (pack_) ogClosePack(pack_);
    }
    OgFont* getFont(const char* name) override { return pack_ ? ogLoadFont(pack_, name) : nullptr; }
    // The text packs hold one section per key, the text in quoted lines.
    const char* getText(const char* key) override {
        for (int p = 1; p <= 4; ++p) {
            char buf[4096] = {};
            const std::string pack = folder_ + "data/txt" + std::to_string(p) + ".pak";
            const size_t n = sys::getPrivateProfileSection(key, buf, sizeof buf, pack);
            if (!n) continue;
            std::string t;
            for (size_t at = 0; at < n && buf[at];) {
                std::string line(buf + at);
                at += line.size() + 1;
                if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
                t += line;
            }
            texts_[key] = t;
            return texts_[key].c_str();
        }
        return key;
    }

private:
    OgPack* pack_ = nullptr;
    std::map<std::string, std::string> texts_;
};

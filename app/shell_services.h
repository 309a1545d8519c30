// Handing a document or a mail to the desktop. Both check what they are given first and minimise
// the game's window only when there is something to open, so the opened program shows in front.
#pragma once
#include <string>
#include <vector>

// Opens an existing file under the program folder (the full path, or one relative to the folder;
// no "..", no other absolute path, no leading '-') or an http, https or mailto link. False when the
// target is refused or could not be handed on.
bool shellOpen(const std::string& path);

// Opens a mail to one plain address with the subject and body (Windows-1252). Skipped (false) when
// the address is missing, "<ERR>" or not one plain address.
bool sendMail(const std::string& address, const std::string& subject, const std::string& body);

// The checks and the link on their own, for callers that only check, and for tests.
// The path on disk that shellOpen would open, or empty when it refuses it.
std::string shellTarget(const std::string& path, const std::string& programFolder);
bool isPlainMailAddress(const std::string& address);
// UTF-8 and percent-encoded for a mailto field: everything but the unreserved characters is
// escaped, and line breaks become CR LF.
std::string mailtoEncode(const std::string& text1252);
// "mailto:" + address + "?subject=" + ... + "&body=" + ..., or empty for a refused address.
std::string mailtoLink(const std::string& address, const std::string& subject, const std::string& body);

// How the program is started (sys::spawnDetached unless a test puts its own in).
using ShellSpawner = bool (*)(const std::vector<std::string>& argv);
void setShellSpawner(ShellSpawner spawner);

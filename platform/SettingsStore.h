#pragma once
// The registry-style settings store: keys such as "Software\Zorbin 2" with subkeys and named
// string and binary values, kept in one INI file per scope.
//
//   current user: $XDG_CONFIG_HOME/Zorbin 2/Zorbin 2.ini (normally ~/.config/...)
//   machine:      the first folder of $XDG_CONFIG_DIRS (normally /etc/xdg)/Zorbin 2/Zorbin 2.ini
//
// Integers and Booleans are stored as text ("1" and "0" for Booleans), binary values as byte
// arrays. String values are the game's stored paths: their bytes are native paths, kept in the
// file as the text Qt makes of them (FileAccess.h), so a name in any language reads back the
// same and the plain names of earlier files read as before. Nothing read from the store is trusted: a missing value, one of another type or text
// that is not a 32-bit number gives the caller's default. Writes reach the disk (through a
// temporary file) together when the key is closed or another is opened, and when the store
// object is destroyed or another store object is made; until then other store objects
// of this process already read them. A write to a file that cannot be written, or one cut
// short (a full disk), never raises and leaves the file as it was: in the
// user's scope the first such failure of the program's run is reported
// (ReportSettingsWriteFailure) and the program goes on with the settings it holds; in the
// machine's scope, which an ordinary user cannot write, it is dropped quietly.
//
// Key paths use "\" between keys; a path that starts with "\" starts at the scope's root,
// any other is relative to the open key. The empty value name is the key's default value.
// Names keep their case and are compared exactly.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Errors.h"

class TSettingsScope;

class ERegistryException : public EZorbinError {
public:
    using EZorbinError::EZorbinError;
};

enum TRegRootKey { rkCurrentUser, rkLocalMachine };
enum TRegDataType { rdUnknown, rdString, rdBinary };

// The INI file that holds a scope (its folder may not exist yet).
std::string SettingsFileName(TRegRootKey root);

// Tells the user that the settings cannot be saved: the first time in the program's run a
// warning box with the problem, and quietly after that, so an unwritable settings file costs
// one box and never stops the game. Nothing is retried or kept aside: the game writes its
// settings again when a dialog is confirmed and at its end, and those writes land once the
// file can be written again.
void ReportSettingsWriteFailure(const std::string& problem);
// Where the report goes instead of the box (nothing: the box), and the report armed again.
using TSettingsWriteFailureReporter = std::function<void(const std::string& message)>;
void SetSettingsWriteFailureReporter(TSettingsWriteFailureReporter reporter);

// One open key at a time, in the scope given by RootKey.
class TRegistry {
public:
    explicit TRegistry(TRegRootKey root = rkCurrentUser);
    virtual ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    TRegRootKey RootKey() const { return FRootKey; }
    // Closes the open key and switches to the other scope.
    void SetRootKey(TRegRootKey root);

    // Opens a key; with canCreate a missing key (and its parents) is created. False when the
    // key does not exist and may not be created, or cannot be created.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey();
    bool HasCurrentKey() const { return FOpen; }
    // The open key's path from the root, keys joined by "\"; empty when none is open.
    std::string CurrentPath() const;

    bool KeyExists(const std::string& key) const;
    bool CreateKey(const std::string& key);
    // Removes the key with its values and subkeys; false when it does not exist.
    bool DeleteKey(const std::string& key);
    std::vector<std::string> GetKeyNames() const;  // subkeys of the open key

    // Values of the open key. Without an open key reads give the default and writes raise.
    bool ValueExists(const std::string& name) const;
    bool DeleteValue(const std::string& name);
    std::vector<std::string> GetValueNames() const;
    TRegDataType GetDataType(const std::string& name) const;  // rdUnknown when missing
    // Bytes of a binary value, characters of a string value; -1 when missing or of another type.
    int32_t GetDataSize(const std::string& name) const;

    std::string ReadString(const std::string& name, const std::string& def = std::string()) const;
    void WriteString(const std::string& name, const std::string& value);
    int32_t ReadInteger(const std::string& name, int32_t def) const;
    void WriteInteger(const std::string& name, int32_t value);
    bool ReadBool(const std::string& name, bool def) const;
    void WriteBool(const std::string& name, bool value);
    // Copies a binary value of at most bufSize bytes into buffer and returns its size. A value
    // that is missing, not binary or longer than bufSize gives -1 and copies nothing.
    int32_t ReadBinaryData(const std::string& name, void* buffer, int32_t bufSize) const;
    // The whole binary value; empty when missing or not binary.
    std::vector<uint8_t> ReadBinary(const std::string& name) const;
    void WriteBinaryData(const std::string& name, const void* buffer, int32_t size);

private:
    TRegRootKey FRootKey;
    std::unique_ptr<TSettingsScope> FScope;
    bool FOpen = false;
    std::vector<std::string> FPath;  // the open key, one entry per level

    std::vector<std::string> Resolve(const std::string& key) const;
    const std::vector<std::string>& OpenPath() const;
};

// An INI-style view of one key: sections are its subkeys (the empty section is the key
// itself), idents are value names. The key is opened, and created when missing, at once.
class TRegIniFile {
public:
    explicit TRegIniFile(const std::string& key, TRegRootKey root = rkCurrentUser);
    virtual ~TRegIniFile();
    TRegIniFile(const TRegIniFile&) = delete;
    TRegIniFile& operator=(const TRegIniFile&) = delete;

    // False when the key is missing and could not be created.
    bool IsOpen() const { return FOpen; }

    std::string ReadString(const std::string& section, const std::string& ident, const std::string& def) const;
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t def) const;
    void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
    bool ReadBool(const std::string& section, const std::string& ident, bool def) const;
    void WriteBool(const std::string& section, const std::string& ident, bool value);

    bool ValueExists(const std::string& section, const std::string& ident) const;
    // Removes one value of a section.
    void DeleteKey(const std::string& section, const std::string& ident);
    // Removes a whole section with its values and subkeys.
    void EraseSection(const std::string& section);
    std::vector<std::string> ReadSection(const std::string& section) const;  // its value names
    std::vector<std::string> ReadSections() const;                           // the key's subkeys

private:
    std::unique_ptr<TSettingsScope> FScope;
    std::vector<std::string> FPath;
    bool FOpen = false;

    std::vector<std::string> SectionPath(const std::string& section) const;
};

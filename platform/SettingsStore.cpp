#include "SettingsStore.h"

#include <QByteArray>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "FileAccess.h"
#include "MessageBox.h"

namespace {

const char* const kFolderAndFile = "/Zorbin 2/Zorbin 2.ini";

// QSettings splits keys at "/", so a name that holds one (or the escape character itself) is
// escaped. The escaped form never holds "%" followed by anything but "25" or "2F", which
// leaves room for the two reserved names below.
const QString kKeyMarker = QStringLiteral("%key");          // makes an empty key exist
const QString kDefaultValue = QStringLiteral("%default");   // the unnamed value

// Each byte becomes one character of the same value, which UnescapeName reverses with toLatin1, so
// names keep their bytes whatever their encoding. "a/b%" becomes "a%2Fb%25". The cast keeps bytes
// above 127 from turning negative where char is signed.
QString EscapeName(const std::string& name) {
    if (name.empty()) return kDefaultValue;
    QString out;
    out.reserve(static_cast<qsizetype>(name.size()));
    for (const char c : name) {
        if (c == '%')
            out += QStringLiteral("%25");
        else if (c == '/')
            out += QStringLiteral("%2F");
        else
            out += QChar(static_cast<unsigned char>(c));
    }
    return out;
}

std::string UnescapeName(const QString& name) {
    if (name == kDefaultValue) return std::string();
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Both digits must be present; a "%" followed by anything else stays as it is, as in
        // "50%". A decoded "%" is not scanned again, so "%252F" gives "%2F" and not "/".
        if (name[i] == u'%' && i + 2 < name.size()) {
            const QString code = name.mid(i + 1, 2).toUpper();
            if (code == QStringLiteral("25")) { out += u'%'; i += 2; continue; }
            if (code == QStringLiteral("2F")) { out += u'/'; i += 2; continue; }
        }
        out += name[i];
    }
    return out.toLatin1().toStdString();
}

// Names are escaped before they are joined, so a slash inside a name is not taken for a level. The
// root gives an empty group.
QString GroupOf(const std::vector<std::string>& path) {
    QStringList parts;
    for (const auto& p : path) parts << EscapeName(p);
    return parts.join(u'/');
}

QString FullKey(const std::vector<std::string>& path, const std::string& name) {
    const QString group = GroupOf(path);
    // At the root the value's name stands alone, without a leading slash.
    return group.isEmpty() ? EscapeName(name) : group + u'/' + EscapeName(name);
}

// A leading backslash starts at the root; otherwise the parts are added to base. With base {A},
// "B\C" gives {A, B, C}, "\B" gives {B} and an empty key gives {A}. Doubled or trailing
// backslashes add no empty names.
std::vector<std::string> SplitPath(const std::string& key, std::vector<std::string> base) {
    size_t start = 0;
    if (!key.empty() && key[0] == '\\') base.clear();
    while (start <= key.size()) {
        size_t end = key.find('\\', start);
        if (end == std::string::npos) end = key.size();
        if (end > start) base.push_back(key.substr(start, end - start));
        start = end + 1;
    }
    return base;
}

// Adds no leading backslash, so SplitPath would take the result as relative to its base.
std::string Join(const std::vector<std::string>& path) {
    std::string out;
    for (const auto& p : path) {
        if (!out.empty()) out += '\\';
        out += p;
    }
    return out;
}

// Unset and empty variables both give an empty string, which SettingsFileName replaces by a
// default.
QString EnvPath(const char* name) {
    const char* v = std::getenv(name);
    return v ? QFile::decodeName(v) : QString();
}

// Strict: optional blanks and sign, decimal digits, within 32 bits.
bool ParseInt32(const QVariant& v, int32_t& out) {
    // Binary values are not read as numbers, and a missing value, being an invalid variant, fails
    // here too.
    if (v.typeId() != QMetaType::QString) return false;
    bool ok = false;
    // Parsed as 64 bits so that 2147483648 is refused instead of wrapping; out keeps its value on
    // failure.
    const qlonglong n = v.toString().trimmed().toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(n);
    return true;
}

// A missing file is accepted, since a write can create it. A broken link counts as an entry but
// not as a regular file, so it is refused.
bool Usable(const std::string& file) { return !FileExists(file) || IsRegularFile(file); }

struct TWriteFailureReport {
    TSettingsWriteFailureReporter Reporter;
    // Shared by all store objects, so a run of failing writes gives one message.
    bool Reported = false;
};

TWriteFailureReport& WriteFailureReport() {
    static TWriteFailureReport report;
    return report;
}

}  // namespace

void ReportSettingsWriteFailure(const std::string& problem) {
    TWriteFailureReport& report = WriteFailureReport();
    if (report.Reported) return;
    // Set before the reporter runs, so a failure inside it, or an exception from it, leads to no
    // second report.
    report.Reported = true;
    const std::string message = problem + "\r\n\r\nThe game goes on with the settings it holds; changes are saved "
                                          "once the settings file can be written again.";
    if (report.Reporter)
        report.Reporter(message);
    else
        ShowMessageBox(message, miWarning, mbOK);
}

void SetSettingsWriteFailureReporter(TSettingsWriteFailureReporter reporter) {
    // Setting a reporter, even an empty one, lets the next failure be reported again.
    WriteFailureReport() = {std::move(reporter), false};
}

std::string SettingsFileName(TRegRootKey root) {
    QString dir;
    if (root == rkCurrentUser) {
        dir = EnvPath("XDG_CONFIG_HOME");
        // With the variable unset or relative and the home folder /home/x, the file is
        // "/home/x/.config/Zorbin 2/Zorbin 2.ini".
        if (dir.isEmpty() || QDir::isRelativePath(dir)) dir = QDir::homePath() + QStringLiteral("/.config");
    } else {
        // The first absolute entry wins: "etc:/a:/b" gives /a.
        for (const QString& d : EnvPath("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts)) {
            if (QDir::isAbsolutePath(d)) {
                dir = d;
                break;
            }
        }
        if (dir.isEmpty()) dir = QStringLiteral("/etc/xdg");
    }
    while (dir.size() > 1 && dir.endsWith(u'/')) dir.chop(1);
    return QFile::encodeName(dir + QString::fromLatin1(kFolderAndFile)).toStdString();
}

// Writes reach the disk only when a scope commits them: the sync QSettings would run by itself
// from the event loop would be unguarded.
class TIniSettings : public QSettings {
public:
    explicit TIniSettings(const QString& file) : QSettings(file, QSettings::IniFormat) {}

protected:
    bool event(QEvent* e) override { return e->type() == QEvent::UpdateRequest || QSettings::event(e); }
};

// One scope's file, with the escaping of names and the write policy of the scope.
class TSettingsScope {
public:
    explicit TSettingsScope(TRegRootKey root)
        : FRoot(root),
          FFile(PathToQt(SettingsFileName(root))),
          FUsable(Usable(SettingsFileName(root))),
          // A name below it: no file can be there, so nothing is opened at all.
          FSettings(FUsable ? FFile : FFile + QStringLiteral("/none")) {}
    ~TSettingsScope() { Waiting().erase(std::remove(Waiting().begin(), Waiting().end(), this), Waiting().end()); }
    TSettingsScope(const TSettingsScope&) = delete;
    TSettingsScope& operator=(const TSettingsScope&) = delete;

    // The scopes whose writes wait for their Flush. A new QSettings syncs its file at once,
    // which would write theirs too, past the guard of Commit: so a new scope flushes them first.
    static std::vector<TSettingsScope*>& Waiting() {
        static std::vector<TSettingsScope*> scopes;
        return scopes;
    }
    static std::unique_ptr<TSettingsScope> Make(TRegRootKey root) {
        for (TSettingsScope* scope : std::vector<TSettingsScope*>(Waiting())) scope->Flush();
        return std::make_unique<TSettingsScope>(root);
    }

    bool Exists(const std::vector<std::string>& path) {
        if (path.empty()) return true;
        // The group is state of the QSettings object, so it has to be ended before returning or
        // every later key would be looked up below it.
        FSettings.beginGroup(GroupOf(path));
        const bool any = !FSettings.childKeys().isEmpty() || !FSettings.childGroups().isEmpty();
        FSettings.endGroup();
        return any;
    }

    // Creates the key and every missing parent; false (in either scope) when that fails.
    bool Create(const std::vector<std::string>& path) {
        // An existing key needs no write, so it can be opened in a scope that is read-only.
        if (Exists(path)) return true;
        if (!Writable()) return false;
        Mark(path);
        return Commit();
    }

    // A missing value comes back as an invalid variant, so callers test the type instead of asking
    // first whether it exists.
    QVariant Value(const std::vector<std::string>& path, const std::string& name) {
        return FSettings.value(FullKey(path, name));
    }

    // Looks at the key's direct values only; a subkey of that name does not count.
    bool HasValue(const std::vector<std::string>& path, const std::string& name) {
        FSettings.beginGroup(GroupOf(path));
        const bool has = FSettings.childKeys().contains(EscapeName(name));
        FSettings.endGroup();
        return has;
    }

    // Rewriting the file takes far longer than the probe, so writes wait for Flush (when the
    // key is closed or the store object goes); the probe still reports an unwritable file at
    // the write itself.
    void Write(const std::vector<std::string>& path, const std::string& name, const QVariant& value) {
        if (!Writable()) return Fail(name);
        FSettings.setValue(FullKey(path, name), value);
        if (!FPending) Waiting().push_back(this);
        FPending = true;
        FLastWritten = name;
    }

    // Puts the waiting writes on disk; a failure is reported in the user's scope.
    void Flush() {
        if (FPending && !Commit()) Fail(FLastWritten);
    }

    bool RemoveValue(const std::vector<std::string>& path, const std::string& name) {
        // An absent value gives false without a probe of the file or a report.
        if (!HasValue(path, name)) return false;
        if (!Writable()) return Fail(name), false;
        FSettings.remove(FullKey(path, name));
        // Has to follow the removal: while the value is still there the key exists, and Mark would
        // do nothing.
        Mark(path);
        if (!Commit()) return Fail(name), false;
        return true;
    }

    bool RemoveKey(const std::vector<std::string>& path) {
        if (path.empty() || !Exists(path)) return false;
        if (!Writable()) return Fail(Join(path)), false;
        // Takes the whole group, with its values and all subkeys.
        FSettings.remove(GroupOf(path));
        // The parent may just have lost its last subkey. For a top-level key the parent is the
        // root, which Mark skips.
        Mark(std::vector<std::string>(path.begin(), path.end() - 1));
        if (!Commit()) return Fail(Join(path)), false;
        return true;
    }

    std::vector<std::string> ValueNames(const std::vector<std::string>& path) {
        FSettings.beginGroup(GroupOf(path));
        const QStringList keys = FSettings.childKeys();
        FSettings.endGroup();
        std::vector<std::string> out;
        // The marker is hidden, so an empty key lists no values; the unnamed value is listed as an
        // empty string.
        for (const QString& k : keys)
            if (k != kKeyMarker && !k.isEmpty()) out.push_back(UnescapeName(k));
        return out;
    }

    std::vector<std::string> KeyNames(const std::vector<std::string>& path) {
        FSettings.beginGroup(GroupOf(path));
        const QStringList groups = FSettings.childGroups();
        FSettings.endGroup();
        std::vector<std::string> out;
        for (const QString& g : groups)
            if (!g.isEmpty()) out.push_back(UnescapeName(g));
        return out;
    }

private:
    TRegRootKey FRoot;
    QString FFile;
    // A file there that is no regular file (a FIFO, a device) is neither read, which could
    // wait for good or never end, nor replaced: the scope is empty and cannot be written.
    bool FUsable;
    TIniSettings FSettings;
    bool FPending = false;
    // Remembers only success. After a failed probe the next write probes again, so a file that
    // becomes writable is picked up.
    bool FWritable = false;
    std::string FLastWritten;

    // An empty key exists by its marker; a key with values or subkeys needs none, and neither
    // do its parents. Removals mark what they leave empty, so a key outlives its last value
    // and its last subkey.
    void Mark(const std::vector<std::string>& path) {
        // The marker is joined on directly, because FullKey would escape its "%" and make it an
        // ordinary name.
        if (!path.empty() && !Exists(path)) FSettings.setValue(GroupOf(path) + u'/' + kKeyMarker, QString());
    }

    // Checked before anything is changed, so a scope that cannot be written keeps no value in
    // memory that is not on disk. A store object lives for one reading or writing of the
    // settings, so once the file took a write it is not probed again for every value.
    bool Writable() {
        if (!FUsable) return false;
        if (FWritable) return true;
        const QFileInfo info(FFile);
        if (!QDir().mkpath(info.absolutePath())) return false;
        QFile probe(FFile);
        // ReadWrite creates a missing file but does not truncate an existing one, so the probe
        // keeps the stored settings. It does not create folders, hence mkpath first.
        FWritable = probe.open(QIODevice::ReadWrite);
        return FWritable;
    }

    // QSettings replaces the file even when the end of its content never reached the disk (a
    // full disk), and says nothing. So the old file is kept aside until what landed reads back
    // as what was written; otherwise it is put back, and the scope holds what is on disk again.
    bool Commit() {
        FPending = false;
        Waiting().erase(std::remove(Waiting().begin(), Waiting().end(), this), Waiting().end());
        TFileSnapshot old(PathFromQt(FFile));
        FSettings.sync();
        if (FSettings.status() != QSettings::AccessError && Landed()) return true;
        old.Restore();
        FSettings.sync();
        return false;
    }

    // Read back under a name of its own, which no cache of QSettings in this process knows.
    bool Landed() {
        const TFileSnapshot written(PathFromQt(FFile));
        if (written.Name().empty()) return true;  // nothing to read it back by
        QSettings back(PathToQt(written.Name()), QSettings::IniFormat);
        const QStringList keys = FSettings.allKeys();
        return back.allKeys() == keys &&
               std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return back.value(k) == FSettings.value(k); });
    }

    void Fail(const std::string& what) {
        // Failures in the machine-wide scope stay silent.
        if (FRoot == rkLocalMachine) return;
        ReportSettingsWriteFailure("Unable to write the setting \"" + what + "\" to " + FFile.toUtf8().toStdString() + ".");
    }
};

// ---- TRegistry ----

TRegistry::TRegistry(TRegRootKey root) : FRootKey(root), FScope(TSettingsScope::Make(root)) {}

TRegistry::~TRegistry() {
    try {
        // The failure reporter may throw, and an exception leaving a destructor would end the
        // program.
        FScope->Flush();
    } catch (...) {  // the report failed too: nothing more a destructor can do
    }
}

void TRegistry::SetRootKey(TRegRootKey root) {
    CloseKey();
    if (root == FRootKey) return;
    FRootKey = root;
    FScope = TSettingsScope::Make(root);
}

// With A\B open, "C" means A\B\C; with no key open it means C below the root.
std::vector<std::string> TRegistry::Resolve(const std::string& key) const {
    return SplitPath(key, FOpen ? FPath : std::vector<std::string>());
}

const std::vector<std::string>& TRegistry::OpenPath() const {
    static const std::vector<std::string> none;
    return FOpen ? FPath : none;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const auto path = Resolve(key);
    FScope->Flush();
    // A failure returns before FPath and FOpen change, so the key opened earlier stays open.
    if (!FScope->Exists(path) && (!canCreate || !FScope->Create(path))) return false;
    FPath = path;
    FOpen = true;
    return true;
}

void TRegistry::CloseKey() {
    // The key counts as closed before the flush, so it stays closed even if the reporter throws.
    FOpen = false;
    FPath.clear();
    FScope->Flush();
}

std::string TRegistry::CurrentPath() const { return FOpen ? Join(FPath) : std::string(); }

bool TRegistry::KeyExists(const std::string& key) const { return FScope->Exists(Resolve(key)); }

bool TRegistry::CreateKey(const std::string& key) { return FScope->Create(Resolve(key)); }

bool TRegistry::DeleteKey(const std::string& key) { return FScope->RemoveKey(Resolve(key)); }

std::vector<std::string> TRegistry::GetKeyNames() const {
    return FOpen ? FScope->KeyNames(FPath) : std::vector<std::string>();
}

bool TRegistry::ValueExists(const std::string& name) const { return FOpen && FScope->HasValue(FPath, name); }

bool TRegistry::DeleteValue(const std::string& name) { return FOpen && FScope->RemoveValue(FPath, name); }

std::vector<std::string> TRegistry::GetValueNames() const {
    return FOpen ? FScope->ValueNames(FPath) : std::vector<std::string>();
}

// Integers and booleans are stored as text and therefore come back as rdString.
TRegDataType TRegistry::GetDataType(const std::string& name) const {
    if (!FOpen) return rdUnknown;
    const QVariant v = FScope->Value(FPath, name);
    if (v.typeId() == QMetaType::QString) return rdString;
    if (v.typeId() == QMetaType::QByteArray) return rdBinary;
    return rdUnknown;
}

// Text is counted in UTF-16 units, binary data in bytes. A missing value, no open key or a size
// beyond 32 bits gives -1.
int32_t TRegistry::GetDataSize(const std::string& name) const {
    if (!FOpen) return -1;
    const QVariant v = FScope->Value(FPath, name);
    qsizetype size = -1;
    if (v.typeId() == QMetaType::QString) size = v.toString().size();
    else if (v.typeId() == QMetaType::QByteArray) size = v.toByteArray().size();
    return size > std::numeric_limits<int32_t>::max() ? -1 : static_cast<int32_t>(size);
}

std::string TRegistry::ReadString(const std::string& name, const std::string& def) const {
    if (!FOpen) return def;
    const QVariant v = FScope->Value(FPath, name);
    return v.typeId() == QMetaType::QString ? PathFromQt(v.toString()) : def;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    // Reading without an open key quietly gives the default, but a write would be lost, so it
    // throws.
    if (!FOpen) throw ERegistryException("No settings key is open to write \"" + name + "\"");
    // Text goes through PathToQt here and PathFromQt in ReadString; the two have to stay a pair.
    FScope->Write(FPath, name, PathToQt(value));
}

int32_t TRegistry::ReadInteger(const std::string& name, int32_t def) const {
    int32_t n = def;
    return FOpen && ParseInt32(FScope->Value(FPath, name), n) ? n : def;
}

void TRegistry::WriteInteger(const std::string& name, int32_t value) { WriteString(name, std::to_string(value)); }

// Any nonzero number is true, so "2" reads as true, while text such as "yes" gives def.
bool TRegistry::ReadBool(const std::string& name, bool def) const { return ReadInteger(name, def ? 1 : 0) != 0; }

void TRegistry::WriteBool(const std::string& name, bool value) { WriteString(name, value ? "1" : "0"); }

int32_t TRegistry::ReadBinaryData(const std::string& name, void* buffer, int32_t bufSize) const {
    if (!FOpen || bufSize < 0) return -1;
    const QVariant v = FScope->Value(FPath, name);
    if (v.typeId() != QMetaType::QByteArray) return -1;
    const QByteArray bytes = v.toByteArray();
    // A value is never cut: 10 bytes with a bufSize of 8 give -1 and copy nothing.
    if (bytes.size() > bufSize) return -1;
    // An empty value returns 0 and leaves the buffer alone, so memcpy is not called with a pointer
    // that may be null.
    if (!bytes.isEmpty()) std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    return static_cast<int32_t>(bytes.size());
}

// Missing, empty and non-binary values all give an empty vector; GetDataType tells them apart.
std::vector<uint8_t> TRegistry::ReadBinary(const std::string& name) const {
    if (!FOpen) return {};
    const QVariant v = FScope->Value(FPath, name);
    if (v.typeId() != QMetaType::QByteArray) return {};
    const QByteArray bytes = v.toByteArray();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void TRegistry::WriteBinaryData(const std::string& name, const void* buffer, int32_t size) {
    if (!FOpen) throw ERegistryException("No settings key is open to write \"" + name + "\"");
    // QByteArray takes a negative size as a request to measure up to a zero byte, so it is refused
    // first. A null buffer is accepted only with size 0.
    if (size < 0 || (size > 0 && !buffer)) throw ERangeError();
    FScope->Write(FPath, name, QByteArray(static_cast<const char*>(buffer), size));
}

// ---- TRegIniFile ----

TRegIniFile::TRegIniFile(const std::string& key, TRegRootKey root)
    : FScope(TSettingsScope::Make(root)), FPath(SplitPath(key, {})) {
    FOpen = FScope->Create(FPath);
}

TRegIniFile::~TRegIniFile() {
    try {
        FScope->Flush();
    } catch (...) {  // the report failed too: nothing more a destructor can do
    }
}

std::vector<std::string> TRegIniFile::SectionPath(const std::string& section) const {
    // One leading backslash is dropped, since SplitPath would take it for the root and leave this
    // object's key. With FPath {A}, "B" and "\B" both give {A, B}, and an empty section gives {A}.
    return SplitPath(section.empty() || section[0] != '\\' ? section : section.substr(1), FPath);
}

std::string TRegIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) const {
    const QVariant v = FScope->Value(SectionPath(section), ident);
    return v.typeId() == QMetaType::QString ? PathFromQt(v.toString()) : def;
}

void TRegIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    FScope->Write(SectionPath(section), ident, PathToQt(value));
}

int32_t TRegIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t def) const {
    int32_t n = def;
    // Missing, binary and malformed values, and numbers beyond 32 bits, give def.
    return ParseInt32(FScope->Value(SectionPath(section), ident), n) ? n : def;
}

void TRegIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

bool TRegIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) const {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

bool TRegIniFile::ValueExists(const std::string& section, const std::string& ident) const {
    return FScope->HasValue(SectionPath(section), ident);
}

// Removes one value, not a key; the result is dropped, so an absent value goes unnoticed.
void TRegIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    FScope->RemoveValue(SectionPath(section), ident);
}

// An empty section means this object's own key, which then goes with everything below it.
void TRegIniFile::EraseSection(const std::string& section) { FScope->RemoveKey(SectionPath(section)); }

std::vector<std::string> TRegIniFile::ReadSection(const std::string& section) const {
    return FScope->ValueNames(SectionPath(section));
}

// Lists only the direct subkeys of FPath, not deeper ones.
std::vector<std::string> TRegIniFile::ReadSections() const { return FScope->KeyNames(FPath); }

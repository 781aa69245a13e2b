// SPDX-License-Identifier: GPL-2.0-or-later
// velka-r24-cli: the mouse's settings from a terminal or a script, on the
// same device layer, profile files and macro library as the window.
#include "ActionWords.h"
#include "CliSession.h"
#include "device/MouseTables.h"
#include "Backup.h"
#include "MacroSteps.h"
#include "MouseState.h"
#include "ProfileMacros.h"
#include "bridge/MacroSlots.h"
#include "capture/InputCapture.h"
#include "capture/RecordingRules.h"
#include "emulator/VirtualDevice.h"
#include "storage/MacroCodec.h"
#include "storage/SafeFiles.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <functional>
#include <map>
#include <optional>
#include <sys/stat.h>

namespace {

// Exit statuses the tool returns. Each command method returns one of them, or DeviceFailed, which
// main turns into Failure with the session's own message.
enum Exit { Success = 0, Failure = 1, Usage = 2 };
// A command that stopped because the device failed; the session's outcome
// says why, and the exit status is Failure.
constexpr int DeviceFailed = -1;

// The top-level help: printed to standard output for --help, and to standard error with status
// Usage when no command is given.
const char *const mainHelp = R"(Usage: velka-r24-cli [--emulate[=STATE]] COMMAND [ARGUMENTS]

Configure the VELKA R24 gaming mouse.

Options:
  --emulate[=STATE]  use the virtual mouse instead of the device; with STATE,
                     its settings are read from and written back to that file
  -h, --help         show help (also after any command, before its words)
  --version          show the version

Commands:
  info               the device, whether it is attached, the current profile
  show [--json] [--device]
                     everything known of the mouse, from the profile or
                     (--device) from the mouse itself (see "show --help")
  diff               what differs between the profile and the mouse
                     (see "diff --help")
  apply FILE|-       make profile and mouse match a "show --json" document
                     (see "apply --help")
  backup FILE        profiles, settings and macros into one archive
                     (see "backup --help")
  restore FILE       replace them all from such an archive, keeping the
                     replaced files in FILE.before-restore
  set SETTING VALUE  change a setting (see "set --help")
  bind BUTTON ACTION give button 1-9 an action (see "bind --help")
  unbind BUTTON      give button 1-9 its default action back
  macro ...          the macro library (see "macro --help")
  profile ...        the ten profiles (see "profile --help")

Exit status: 0 success, 1 device or file failure, 2 usage error.
)";

// Help for "info", which prints even when the handshake fails.
const char *const infoHelp = R"(Usage: velka-r24-cli info

The device's catalogue entry, whether it is attached, the handshake and the
current profile.
)";

// Help for "show"; both sources print the same keys, so "apply" can take either output.
const char *const showHelp = R"(Usage: velka-r24-cli show [--json] [--device]

Everything known of the mouse. Without --device it is read from the current
profile, the copy the programs keep of what they sent; with --device the
mouse is asked through its own get commands. Both print the same keys.
)";

// Help for "diff", whose status follows the convention of the diff tool.
const char *const diffHelp = R"(Usage: velka-r24-cli diff

What differs between the current profile and the mouse, one line each.
Exit status 0 when they match, 1 when they differ.
)";

// Help for "apply".
const char *const applyHelp = R"(Usage: velka-r24-cli apply FILE|-

Makes the current profile and the mouse match a JSON document of the shape
"show --json" prints (FILE, or standard input for -). Keys left out keep the
profile's value; every value is checked before anything is sent, and only
the settings the profile or the mouse hold differently are sent. Prints one
"changed: KEY" line per setting sent. See README for the keys.
)";

// Shared by backup and restore, so --help after either prints both forms.
const char *const backupHelp = R"(Usage: velka-r24-cli backup FILE
       velka-r24-cli restore FILE

backup writes the ten profiles, the application settings and the macro
library into one tar archive (see README for its members). restore checks
the whole archive first, saves the files it replaces as FILE.before-restore
(an archive of the same kind) and then replaces them all, or nothing.
)";

// The set command's help, also printed to standard error when set is given no setting.
const char *const setHelp = R"(Usage: velka-r24-cli set SETTING VALUE

  rate 125|250|500|1000            polling rate in Hz
  dpi V1,V2,...                    up to eight stages; values from the sensor's
                                   list, "off" or 0 for an unused stage
  stage N                          current DPI stage, 1-8 (an used stage)
  dpi-colors C1,...,C8             DPI indicator colours, #rrggbb
  lighting EFFECT [--brightness 0-7] [--speed 0-7]
  lighting off
  colors C1,...,C8                 the lighting colour table, #rrggbb
  scroll-swap on|off
  cursor-speed 0-10
  scroll-lines 0-10
  double-click 0-10
Effects: static, twinkling, breathing, neon, wave, gliding, finger-moving,
vertical-flipping, yo-yo, spotlight.
)";

// Shared by bind and unbind.
const char *const bindHelp = R"(Usage: velka-r24-cli bind BUTTON ACTION
       velka-r24-cli unbind BUTTON

BUTTON is 1-9, as the window lists them (KEY 1 ... KEY 9). ACTION is one of:
  key NAME                       e.g. key A, key Enter, key "KP 7"
  combo [MODIFIER+]KEY[+KEY]     e.g. combo "L Ctrl+C"
  mouse left|right|middle|b4|b5
  scroll up|down
  triple-click | dpi-switch | led-toggle
  media WORD                     e.g. media mute, media volume-up
  fire SOURCE [INTERVALms] [xSHOTS]   e.g. fire left 10ms x3
  macro NAME [normal [N]|repeat|while-held]
)";

// Help for "macro" and each of its subcommands.
const char *const macroHelp = R"(Usage: velka-r24-cli macro SUBCOMMAND

  list                  the macros of the library
  new                   create an empty macro and print its name
  show NAME [--steps]   its action lines, or its steps as "set" takes them
  set NAME STEPS...     replace its actions with text steps:
                        +KEY press, -KEY release, KEY press and release,
                        50ms pause; key names as the macro page lists
                        them ("L Ctrl", "KP 7", MS-L ... MS-B5 for the
                        mouse buttons), quoted where they hold a blank,
                        e.g. macro set "Macro. 001" "+L Ctrl" C "-L Ctrl";
                        steps beyond the mouse's 128 bytes are refused
                        (a macro on a mouse button is uploaded again)
  delete NAME
  import NAME FILE      replace macro NAME with a .mc file
  export NAME FILE      write macro NAME to a .mc file
  record NAME [--seconds N]
                        record keys pressed anywhere on the desktop into
                        NAME until Enter is pressed on this terminal or N
                        seconds have passed (needs an X11 session; a
                        macro on a mouse button is uploaded again)
)";

// Help for "profile" and each of its subcommands.
const char *const profileHelp = R"(Usage: velka-r24-cli profile SUBCOMMAND

  list                  the ten profiles, the current one marked
  switch N              make profile N (1-10) current and send its settings
  export N FILE [--with-macros]
                        write profile N to FILE (.pf); with --with-macros,
                        a tar archive of the profile and the macros its
                        buttons play (see README)
  import N FILE         replace profile N with FILE, a profile or such an
                        archive; an archive's macros join the library,
                        renamed to NAME (2) and so on where the name is
                        taken, and move to a free slot where another
                        profile uses theirs; all of it is checked first,
                        and nothing changes on a refusal
  reset N               replace profile N with the default profile
)";

// The folder the tool was started in: the session works in the program's
// own folder, and file arguments name files relative to where the caller is.
QString &callerFolder()
{
    // Set once in main before any command runs; a function-local static keeps it in one place for
    // every file argument.
    static QString folder;
    return folder;
}

// Relative paths resolve against the caller's folder; an absolute path comes back unchanged.
QString callerPath(const QString &path) { return QDir(callerFolder()).absoluteFilePath(path); }

// Every line of normal output is UTF-8 on standard output with its own newline.
void out(const QString &text) { std::fputs(qUtf8Printable(text + QLatin1Char('\n')), stdout); }

// Prints one prefixed line on standard error and returns code, so callers can write return
// fail(...).
int fail(int code, const QString &message)
{
    std::fprintf(stderr, "velka-r24-cli: %s\n", qUtf8Printable(message));
    return code;
}

// Empty when path may hold the virtual mouse's state: not there yet (it is
// written at exit), or a regular file, not a link, holding that state.
// Anything else is never read or written.
QString stateFileRefusal(const QString &path)
{
    // lstat does not follow links, so a symbolic link is reported as one rather than as its
    // target. An empty path means no state file at all, and a path that does not exist yet is
    // accepted.
    struct stat info {};
    if (path.isEmpty() || (::lstat(QFile::encodeName(path).constData(), &info) != 0 && errno == ENOENT))
        return {};
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link");
    QByteArray content;
    QString why;
    // The size bound is four times that of a settings file; a larger or unreadable file is refused
    // before the virtual device parses it.
    if (!SafeFiles::readBounded(path, SafeFiles::settingsBytes * 4, content, why))
        return QStringLiteral("it %1").arg(why);
    // A throwaway virtual device checks that the content loads as state, so the session never
    // starts from a file it cannot read.
    VirtualDevice probe;
    if (!probe.loadState(path))
        return QStringLiteral("it does not hold the virtual mouse's state");
    return {};
}

// Help always succeeds, so every help path exits with status 0.
int help(const char *text)
{
    std::fputs(text, stdout);
    return Success;
}

// One level of the command line (the tool, a command or a subcommand): its
// options, its help and the words it passes on. Every level knows --help and
// --version and refuses unknown options and missing values the same way.
class Level {
public:
    // With wordsEndOptions, everything after the first word is a word: the
    // next level's options, or macro steps and key names that begin with "-".
    Level(const QString &name, const char *helpText, bool wordsEndOptions = false)
        : m_name(name), m_help(helpText)
    {
        // Every level knows --help and --version itself, so they work after any command and
        // subcommand.
        m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
        m_parser.addOption(QCommandLineOption(QStringLiteral("version")));
        // With this mode the parser stops reading options at the first word; "set lighting --speed
        // 3" then passes "--speed 3" on to the next level.
        if (wordsEndOptions)
            m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    }

    // An option with a valueName takes a value, as in "--seconds N"; without one it is a flag. The
    // reference return allows chained calls.
    Level &option(const QString &name, const QString &valueName = {})
    {
        QCommandLineOption option(name);
        option.setValueName(valueName);
        m_parser.addOption(option);
        return *this;
    }

    // False when the run ends here: help or the version was printed, or a
    // usage error told; code is then the exit status.
    bool parse(const QStringList &args, int &code)
    {
        // QCommandLineParser treats the first entry as the program name, so one is put in front of
        // the words.
        if (!m_parser.parse(QStringList{QStringLiteral("velka-r24-cli")} + args)) {
            QString error = m_parser.errorText();
            // The parser's error text ends in a period and starts in capitals; it is reshaped to
            // fit "velka-r24-cli: unknown option 'x' (see --help)".
            if (error.endsWith(QLatin1Char('.')))
                error.chop(1);
            if (!error.isEmpty())
                error[0] = error.at(0).toLower();
            // The top level has an empty name and points to plain --help; named levels point to
            // their own help, e.g. "set: ... (see \"set --help\")".
            code = m_name.isEmpty() ? fail(Usage, QStringLiteral("%1 (see --help)").arg(error))
                                    : fail(Usage, QStringLiteral("%1: %2 (see \"%1 --help\")").arg(m_name, error));
            return false;
        }
        if (m_parser.isSet(QStringLiteral("help"))) {
            code = help(m_help);
            return false;
        }
        if (m_parser.isSet(QStringLiteral("version"))) {
            // VELKA_VERSION is a string literal joined to the text at compile time.
            code = help("velka-r24-cli " VELKA_VERSION "\n");
            return false;
        }
        return true;
    }

    bool isSet(const QString &name) const { return m_parser.isSet(name); }
    QStringList values(const QString &name) const { return m_parser.values(name); }
    QString value(const QString &name) const { return m_parser.value(name); }
    QStringList words() const { return m_parser.positionalArguments(); }

private:
    QString m_name;
    const char *m_help;
    QCommandLineParser m_parser;
};

// Accepts only a whole number within low and high, both included. value is set even when the check
// fails, e.g. "11" for 0 to 10 leaves 11 and returns false.
bool parseStep(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= low && value <= high;
}

// Eight colours "#rrggbb,..." into 24 numbers.
bool parseColours(const QString &text, QVariantList &values)
{
    // Exactly eight comma-separated parts are required. Each part is trimmed, may drop a leading
    // '#', and must then be six hex digits, e.g. "#ff8000" becomes 255, 128, 0. values is appended
    // to, so callers pass an empty list.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 8)
        return false;
    for (QString part : parts) {
        part = part.trimmed();
        if (part.startsWith(QLatin1Char('#')))
            part = part.mid(1);
        bool ok = false;
        const uint rgb = part.toUInt(&ok, 16);
        if (!ok || part.size() != 6)
            return false;
        values << int((rgb >> 16) & 0xFF) << int((rgb >> 8) & 0xFF) << int(rgb & 0xFF);
    }
    return true;
}

// One method per command. Each parses its own words through a Level, checks them before the device
// is needed, and returns an exit status or DeviceFailed for main to report.
class Tool {
public:
    explicit Tool(CliSession &session) : s(session) {}

    int info(const QStringList &args);
    int show(const QStringList &args);
    int diff(const QStringList &args);
    int apply(const QStringList &args);
    int backup(const QStringList &args);
    int restore(const QStringList &args);
    int set(const QStringList &args);
    int bind(const QStringList &args);
    int unbind(const QStringList &args);
    int macro(const QStringList &args);
    int profile(const QStringList &args);

private:
    bool needDevice(int &code);
    bool readSensorType(int &type) { return s.settings().readSensorType(type); }
    QList<QVariantList> buttonCodes();
    int buttonEntry(const QString &text);
    static QVariantList codeList(const QList<QVariantList> &codes);
    int applyButtons(const QList<QVariantList> &codes);
    int sendProfile();

    CliSession &s;
};

// Connects and, on success, clears the previous outcome so that a failure main later reads belongs
// to this command. On failure, code holds the exit status.
bool Tool::needDevice(int &code)
{
    if (s.connect()) {
        s.hid().clearOutcome();
        return true;
    }
    // A device held by another process, or one that cannot be opened for lack of permission, has a
    // specific message from the session; otherwise the message says whether the mouse is missing
    // or silent.
    const Hid_Thread::Failure why = s.hid().outcome().failure;
    if (why == Hid_Thread::Failure::OtherProcess || why == Hid_Thread::Failure::Permission)
        code = fail(Failure, s.deviceFailure());
    else
        code = fail(Failure, s.attached() ? QStringLiteral("the device did not answer the handshake")
                                          : QStringLiteral("no VELKA R24 is attached (try --emulate)"));
    return false;
}

// Prints the catalogue entry and attachment state whether or not the handshake passed, and exits
// with Failure only when it failed.
int Tool::info(const QStringList &args)
{
    Level level(QStringLiteral("info"), infoHelp);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (!level.words().isEmpty())
        return fail(Usage, QStringLiteral("info takes no arguments (unexpected \"%1\")").arg(level.words().first()));
    const bool passed = s.connect();
    const DeviceEntry entry = s.servedEntry();
    // Vendor and product ids are four hex digits with leading zeros, e.g. 0x3f prints as 003f.
    out(QStringLiteral("Device: %1 (%2:%3, report length %4)")
            .arg(entry.modelName)
            .arg(entry.vid, 4, 16, QLatin1Char('0'))
            .arg(entry.pid, 4, 16, QLatin1Char('0'))
            .arg(entry.reportLength));
    const DeviceRecord record = s.hid().deviceList().value(int(Hid_Thread::servedId));
    out(QStringLiteral("Attached: %1").arg(record.attached() ? QStringLiteral("yes") : QStringLiteral("no")));
    if (record.attached())
        out(QStringLiteral("Interfaces: %1 (data), %2 (notification)").arg(record.dataPath, record.notifyPath));
    out(QStringLiteral("Handshake: %1").arg(passed ? QStringLiteral("passed") : QStringLiteral("failed")));
    // The current profile is 0-based internally and printed as P01 to P10.
    out(QStringLiteral("Current profile: P%1").arg(s.currentProfile() + 1, 2, 10, QLatin1Char('0')));
    out(QStringLiteral("Settings folder: %1/modules").arg(s.workingFolder()));
    return passed ? Success : Failure;
}

// The current profile's sixteen codes, each as four ints, ready to be changed one entry at a time
// and sent as a whole.
QList<QVariantList> Tool::buttonCodes()
{
    QList<QVariantList> codes;
    for (int entry = 0; entry < 16; ++entry) {
        // A profile without the entry keeps the button's default, so a
        // change of one button never clears the others.
        QVariantList code = s.settings().getKeydefine(entry);
        // An entry missing from the profile, or without four numbers, takes the button's reset
        // code.
        if (code.size() != 4)
            code = MouseTables::toList(MouseTables::resetCodes[std::size_t(entry)]);
        // Values are normalised to ints whatever type the settings file held.
        for (QVariant &value : code)
            value = value.toInt();
        codes << code;
    }
    return codes;
}

// Prints the state from the profile or from the mouse, as text lines or one JSON document.
int Tool::show(const QStringList &args)
{
    Level level(QStringLiteral("show"), showHelp);
    level.option(QStringLiteral("json")).option(QStringLiteral("device"));
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (!level.words().isEmpty())
        return fail(Usage, QStringLiteral("show takes only --json and --device (unexpected \"%1\")").arg(level.words().first()));
    const bool json = level.isSet(QStringLiteral("json"));
    const bool device = level.isSet(QStringLiteral("device"));
    // The device is needed even for the profile view, because the sensor type is read from the
    // mouse.
    if (!needDevice(code))
        return code;
    StateReader reader(s);
    MouseState state;
    // A failed read is a device failure; main prints the session's reason.
    if (!(device ? reader.readDevice(state) : reader.readProfile(state)))
        return DeviceFailed;
    if (json)
        std::fputs(QJsonDocument(reader.toJson(state)).toJson().constData(), stdout);
    else
        for (const QString &line : reader.toText(state))
            out(line);
    return Success;
}

// Reads both states and prints one line per setting they hold differently; any line means exit
// status 1.
int Tool::diff(const QStringList &args)
{
    Level level(QStringLiteral("diff"), diffHelp);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (!level.words().isEmpty())
        return fail(Usage, QStringLiteral("diff takes no arguments (unexpected \"%1\")").arg(level.words().first()));
    if (!needDevice(code))
        return code;
    StateReader reader(s);
    MouseState profile, device;
    if (!reader.readProfile(profile) || !reader.readDevice(device))
        return DeviceFailed;
    const QStringList lines = reader.differences(profile, device);
    for (const QString &line : lines)
        out(line);
    return lines.isEmpty() ? Success : Failure;
}

// Collects the whole modules folder and writes it to the caller's path; no device is needed, and
// main takes no profile lock for it.
int Tool::backup(const QStringList &args)
{
    Level level(QStringLiteral("backup"), backupHelp);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().size() != 1)
        return fail(Usage, QStringLiteral("backup takes one archive file"));
    QList<Backup::Member> members;
    QString error = Backup::collect(s.workingFolder() + QStringLiteral("/modules"), members);
    if (error.isEmpty())
        error = Backup::write(callerPath(level.words().first()), members);
    return error.isEmpty() ? Success : fail(Failure, error);
}

// Checks the archive, saves what it would replace beside the archive, and only then replaces the
// files.
int Tool::restore(const QStringList &args)
{
    Level level(QStringLiteral("restore"), backupHelp);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().size() != 1)
        return fail(Usage, QStringLiteral("restore takes one archive file"));
    const QString path = callerPath(level.words().first());
    const QString modules = s.workingFolder() + QStringLiteral("/modules");
    QList<Backup::Member> wanted, previous;
    // A broken or foreign archive stops the command before any file is touched.
    QString error = Backup::read(path, wanted);
    if (!error.isEmpty())
        return fail(Failure, error + QStringLiteral("; nothing was restored"));
    // What is replaced is kept beside the archive, never in the program's folders.
    const QString kept = path + QStringLiteral(".before-restore");
    // Both folders are compared in canonical form, and the trailing slash keeps a sibling such as
    // "modules2" from matching "modules".
    const QString keptFolder = QFileInfo(QFileInfo(kept).absolutePath()).canonicalFilePath() + QLatin1Char('/');
    if (keptFolder.startsWith(QDir(modules).canonicalPath() + QLatin1Char('/')))
        return fail(Failure, QStringLiteral("%1 would be kept in the program's folder %2; move the archive elsewhere "
                                            "first; nothing was restored").arg(kept, modules));
    // The files being replaced are themselves written as a restore archive, so the restore can be
    // undone with "restore FILE.before-restore".
    error = Backup::collect(modules, previous);
    if (error.isEmpty())
        error = Backup::write(kept, previous);
    if (!error.isEmpty())
        return fail(Failure, error + QStringLiteral("; nothing was restored"));
    error = Backup::replace(modules, wanted, previous);
    if (!error.isEmpty())
        return fail(Failure, error);
    // The profile store is synced after its files were replaced underneath it.
    s.profiles().sync();
    out(QStringLiteral("restored %1 files; the replaced ones are in %2.before-restore").arg(wanted.size()).arg(path));
    return Success;
}

// Reads a JSON document, merges it over the profile, and sends only the settings in which the
// result differs from the profile or from the mouse.
int Tool::apply(const QStringList &args)
{
    Level level(QStringLiteral("apply"), applyHelp);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().size() != 1)
        return fail(Usage, QStringLiteral("apply takes one file, or - for standard input"));
    const QString path = level.words().first();
    QByteArray content;
    if (path == QLatin1String("-")) {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly))
            return fail(Failure, QStringLiteral("cannot read standard input"));
        // One byte more than the limit is read, so input exactly at the limit passes and anything
        // longer is refused.
        content = input.read(SafeFiles::settingsBytes + 1);
        if (content.size() > SafeFiles::settingsBytes)
            return fail(Failure, QStringLiteral("standard input holds more than a settings document"));
    } else {
        QString why;
        if (!SafeFiles::readBounded(callerPath(path), SafeFiles::settingsBytes, content, why))
            return fail(Failure, QStringLiteral("cannot read %1: it %2").arg(path, why));
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(content, &error);
    // Valid JSON that is not an object, such as an array, gets no parser detail, because
    // error.error is then zero.
    if (!document.isObject())
        return fail(Usage, QStringLiteral("%1 is not a JSON object of the shape \"show --json\" prints%2")
                               .arg(path == QLatin1String("-") ? QStringLiteral("standard input") : path,
                                    error.error ? QStringLiteral(" (%1)").arg(error.errorString()) : QString()));
    if (!needDevice(code))
        return code;
    StateReader reader(s);
    MouseState profile, device, wanted;
    // Both states are read before the document is checked: the profile is the base that omitted
    // keys keep, and both states decide what is sent.
    if (!reader.readProfile(profile) || !reader.readDevice(device))
        return DeviceFailed;
    const QString refused = reader.fromJson(document.object(), profile, wanted);
    if (!refused.isEmpty())
        return fail(Usage, refused + QStringLiteral("; nothing was changed"));

    // Only what the profile or the mouse holds differently goes out.
    DeviceSettings &d = s.settings();
    QStringList changed;
    // Takes a pointer to a MouseState member and compares the wanted value with both states. E.g.
    // with the profile at 1000 Hz, the mouse at 500 Hz and 1000 Hz wanted, the rate is sent so
    // that both match.
    const auto differs = [&](auto member) { return wanted.*member != profile.*member || wanted.*member != device.*member; };
    // A rate byte of 0 is not sent, and lists of the wrong length are skipped, so a value that no
    // state knows never goes to the mouse.
    if (differs(&MouseState::rateByte) && wanted.rateByte) {
        d.ui_01H_SetReportRate(uchar(wanted.rateByte));
        changed << QStringLiteral("reportRate");
    }
    if (differs(&MouseState::dpiBytes) && wanted.dpiBytes.size() == 8) {
        d.ui_11H_SetDPISet(8, wanted.dpiBytes);
        changed << QStringLiteral("dpiStages");
    }
    if (differs(&MouseState::stage) && wanted.stage >= 1 && wanted.stage <= 8) {
        d.ui_0BH_SetCurrentDPIStage(uchar(wanted.stage));
        changed << QStringLiteral("currentStage");
    }
    if (differs(&MouseState::indicator) && wanted.indicator.size() == 24) {
        d.ui_10H_SetLED8StageColor(1, wanted.indicator);
        changed << QStringLiteral("dpiColors");
    }
    if (differs(&MouseState::palette) && wanted.palette.size() == 24) {
        d.ui_10H_SetLED8StageColor(0, wanted.palette);
        changed << QStringLiteral("colors");
    }
    if (differs(&MouseState::effect) && wanted.effect.size() == 3) {
        d.ui_0DH_SetRGBLedEffect(uchar(wanted.effect[0].toInt()), uchar(wanted.effect[1].toInt()),
                                 uchar(wanted.effect[2].toInt()));
        changed << QStringLiteral("lighting");
    }
    // All sixteen codes go out as one matrix; slots that the new codes no longer play are released
    // afterwards.
    if (differs(&MouseState::codes)) {
        QVariantList matrix;
        for (const QVariantList &c : wanted.codes)
            matrix << c;
        d.ui_12H_SetKeyMatrix(matrix);
        MacroSlots(s.profiles(), s.macros()).release(codeList(wanted.codes));
        changed << QStringLiteral("buttons");
    }
    // A failed write ends the command at once as a device failure.
    if (differs(&MouseState::scrollSwap)) {
        if (!d.setScrollPinSwap(wanted.scrollSwap))
            return DeviceFailed;
        changed << QStringLiteral("scrollSwap");
    }
    // The desktop's pointer settings live beside the mouse's.
    PointerSettings &p = s.pointer();
    // Desktop pointer settings are compared with the profile only; each row pairs the JSON key,
    // the name used in messages and the setter.
    const struct {
        const char *key, *setting;
        int wanted, now;
        bool (PointerSettings::*set)(uint);
    } pointer[] = {{"cursorSpeed", "cursor-speed", wanted.cursorSpeed, profile.cursorSpeed, &PointerSettings::setCursorSpeed},
                   {"scrollLines", "scroll-lines", wanted.scrollLines, profile.scrollLines, &PointerSettings::setVerticalScrollLines},
                   {"doubleClick", "double-click", wanted.doubleClick, profile.doubleClick, &PointerSettings::setDoubleClickSpeed}};
    for (const auto &setting : pointer) {
        if (setting.wanted == setting.now)
            continue;
        // A setting the desktop refuses ends the command with Failure, and no "changed" lines are
        // printed for it.
        if (!(p.*setting.set)(uint(setting.wanted)))
            return fail(Failure, QStringLiteral("%1 is not supported on this desktop").arg(QLatin1String(setting.setting)));
        changed << QLatin1String(setting.key);
    }
    for (const QString &name : changed)
        out(QStringLiteral("changed: %1").arg(name));
    return Success;
}

// Checks a single setting and its value, and touches the device only after the words are known to
// be valid.
int Tool::set(const QStringList &args)
{
    Level level(QStringLiteral("set"), setHelp, true);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().isEmpty())
        return (std::fputs(setHelp, stderr), Usage);
    const QString setting = level.words().first();
    // A second level parses the setting's own words, so only "lighting" accepts --brightness and
    // --speed.
    Level options(QStringLiteral("set ") + setting, setHelp);
    if (setting == QLatin1String("lighting"))
        options.option(QStringLiteral("brightness"), QStringLiteral("0-7")).option(QStringLiteral("speed"), QStringLiteral("0-7"));
    if (!options.parse(level.words().mid(1), code))
        return code;
    const QStringList values = options.words();
    if (values.isEmpty())
        return fail(Usage, QStringLiteral("set %1 needs a value (see \"set --help\")").arg(setting));
    const QString value = values.first();
    DeviceSettings &d = s.settings();
    int step = 0;

    // Pointer settings change the desktop, not the mouse.
    static const QStringList pointerSettings = {QStringLiteral("cursor-speed"), QStringLiteral("scroll-lines"),
                                                QStringLiteral("double-click")};
    // These three change the desktop through the session's pointer settings, so no mouse
    // connection is needed.
    if (pointerSettings.contains(setting)) {
        if (values.size() != 1 || !parseStep(value, 0, 10, step))
            return fail(Usage, QStringLiteral("%1 takes a step from 0 to 10").arg(setting));
        bool taken = false;
        {
            if (setting == pointerSettings[0])
                taken = s.pointer().setCursorSpeed(uint(step));
            else if (setting == pointerSettings[1])
                taken = s.pointer().setVerticalScrollLines(uint(step));
            else
                taken = s.pointer().setDoubleClickSpeed(uint(step));
        }
        return taken ? Success : fail(Failure, QStringLiteral("%1 is not supported on this desktop").arg(setting));
    }

    if (setting == QLatin1String("rate")) {
        // The rate must match a table entry's hertz written exactly, e.g. "1000"; "1000.0" or "1
        // 000" is refused.
        const auto rate = std::find_if(MouseTables::pollingRates.begin(), MouseTables::pollingRates.end(),
                                       [&value](const MouseTables::PollingRate &r) { return QString::number(r.hertz) == value; });
        if (values.size() != 1 || rate == MouseTables::pollingRates.end())
            return fail(Usage, QStringLiteral("rate must be 125, 250, 500 or 1000"));
        if (!needDevice(code))
            return code;
        d.ui_01H_SetReportRate(rate->byte);
        return Success;
    }
    if (setting == QLatin1String("dpi")) {
        if (values.size() != 1)
            return fail(Usage, QStringLiteral("dpi takes one comma-separated list"));
        if (!needDevice(code))
            return code;
        int type = 0;
        // The DPI values offered depend on the sensor type, which is read from the mouse.
        if (!readSensorType(type))
            return DeviceFailed;
        const QVariantList offered = MouseTables::toList(MouseTables::dpiChoices(type));
        const QStringList parts = value.split(QLatin1Char(','));
        if (parts.size() > 8)
            return fail(Usage, QStringLiteral("at most eight DPI stages"));
        QVariantList stages;
        for (const QString &part : parts) {
            // Text that is not a number also reads as 0, and 0 is offered as the unused stage, so
            // the next check accepts 0 only when it was written as "off" or "0"; "800,abc" is
            // refused.
            const int dpi = part.trimmed() == QLatin1String("off") ? 0 : part.trimmed().toInt();
            if (!offered.contains(dpi) || (dpi == 0 && part.trimmed() != QLatin1String("off") && part.trimmed() != QLatin1String("0"))) {
                QStringList choices;
                // The leading 0 of the table is left out of the list of choices and shown as "off"
                // instead.
                for (const QVariant &v : offered.mid(1))
                    choices << v.toString();
                return fail(Usage, QStringLiteral("%1 is not offered by sensor type %2; choose from %3, or off")
                                       .arg(part.trimmed())
                                       .arg(type)
                                       .arg(choices.join(QStringLiteral(", "))));
            }
            stages << dpi;
        }
        // Missing stages are filled with unused ones, e.g. "400,800" becomes 400, 800, 0, 0, 0, 0,
        // 0, 0, before the sensor's table turns them into bytes.
        while (stages.size() < 8)
            stages << 0;
        d.ui_11H_SetDPISet(8, MouseTables::toList(MouseTables::stagesToBytes(type, MouseTables::intsFromList(stages))));
        return Success;
    }
    if (setting == QLatin1String("stage")) {
        if (values.size() != 1 || !parseStep(value, 1, 8, step))
            return fail(Usage, QStringLiteral("stage must be 1 to 8"));
        if (!needDevice(code))
            return code;
        // When the DPI set reads as eight bytes, the chosen stage (1-based) must map to a non-zero
        // DPI; any other read skips the check, and the stage is sent as given.
        const QVariantList bytes = d.ui_91H_GetDPISet();
        int type = 0;
        if (bytes.size() == 8 && !readSensorType(type))
            return DeviceFailed;
        if (bytes.size() == 8 && MouseTables::byteToDpi(type, bytes[step - 1].toInt()) == 0)
            return fail(Usage, QStringLiteral("stage %1 is off; choose a stage that has a DPI value").arg(step));
        d.ui_0BH_SetCurrentDPIStage(uchar(step));
        return Success;
    }
    if (setting == QLatin1String("dpi-colors") || setting == QLatin1String("colors")) {
        QVariantList colours;
        if (values.size() != 1 || !parseColours(value, colours))
            return fail(Usage, QStringLiteral("%1 takes eight colours #rrggbb separated by commas").arg(setting));
        if (!needDevice(code))
            return code;
        // Table 1 holds the DPI indicator colours and table 0 the lighting colours, as apply uses
        // them.
        d.ui_10H_SetLED8StageColor(setting == QLatin1String("dpi-colors") ? 1 : 0, colours);
        return Success;
    }
    if (setting == QLatin1String("scroll-swap")) {
        if (values.size() != 1 || (value != QLatin1String("on") && value != QLatin1String("off")))
            return fail(Usage, QStringLiteral("scroll-swap must be on or off"));
        if (!needDevice(code))
            return code;
        d.setScrollPinSwap(value == QLatin1String("on"));
        return Success;
    }
    if (setting == QLatin1String("lighting")) {
        if (values.size() != 1)
            return fail(Usage, QStringLiteral("lighting EFFECT [--brightness 0-7] [--speed 0-7]"));
        // "off" goes through the table's own conversion with the effect switched off and takes no
        // options.
        if (value == QLatin1String("off")) {
            if (options.isSet(QStringLiteral("brightness")) || options.isSet(QStringLiteral("speed")))
                return fail(Usage, QStringLiteral("lighting off takes nothing more"));
            if (!needDevice(code))
                return code;
            const auto off = MouseTables::lightingToDevice(false, 0, 0, 0);
            d.ui_0DH_SetRGBLedEffect(off[0], off[1], off[2]);
            return Success;
        }
        // effectNumber gives 0 for an unknown word.
        const int effect = MouseTables::effectNumber(value);
        if (!effect)
            return fail(Usage, QStringLiteral("unknown effect \"%1\" (see \"set --help\")").arg(value));
        const MouseTables::Effect &entry = *MouseTables::effect(effect);
        // When the lighting already shows this effect, its brightness and speed are the starting
        // point. E.g. breathing at speed 3 stays at speed 3 after "set lighting breathing
        // --brightness 5"; a different effect starts from the reset values.
        const QVariantList stored = d.ui_8DH_GetRGBLedEffect();
        MouseTables::Lighting shown{true, effect - 1, MouseTables::lightingReset.brightness, MouseTables::lightingReset.speed};
        if (stored.size() == 3 && stored[0].toInt() == effect)
            shown = MouseTables::lightingFromDevice(effect, stored[1].toInt(), stored[2].toInt());
        int brightness = shown.brightness;
        int speed = shown.speed;
        for (const QString &option : {QStringLiteral("brightness"), QStringLiteral("speed")}) {
            if (!options.isSet(option))
                continue;
            int &target = option == QLatin1String("brightness") ? brightness : speed;
            if (!parseStep(options.value(option), 0, 7, target))
                return fail(Usage, QStringLiteral("--%1 must be 0 to 7").arg(option));
            // The option is refused after its range check when the chosen effect has no such
            // option.
            const bool has = option == QLatin1String("brightness") ? entry.brightness : entry.hasSpeed();
            if (!has)
                return fail(Usage, QStringLiteral("effect %1 has no %2").arg(value, option));
        }
        if (!needDevice(code))
            return code;
        const auto sent = MouseTables::lightingToDevice(true, effect, brightness, speed);
        d.ui_0DH_SetRGBLedEffect(sent[0], sent[1], sent[2]);
        return Success;
    }
    return fail(Usage, QStringLiteral("unknown setting \"%1\" (see \"set --help\")").arg(setting));
}

// Maps button 1-9, as the window numbers them, to its key-definition entry through the button
// table; any other text gives -1.
int Tool::buttonEntry(const QString &text)
{
    int button = 0;
    if (!parseStep(text, 1, 9, button))
        return -1;
    return MouseTables::buttonEntries[std::size_t(button - 1)];
}

// Wraps each four-number code as one QVariant, the form MacroSlots takes.
QVariantList Tool::codeList(const QList<QVariantList> &codes)
{
    QVariantList list;
    for (const QVariantList &c : codes)
        list << QVariant(c);
    return list;
}

int Tool::applyButtons(const QList<QVariantList> &codes)
{
    // The options are read back from the mouse first; without them the
    // buttons are not sent either, so a failed read changes nothing.
    if (!s.settings().setScrollPinSwap(s.settings().getScrollPinSwap()))
        return DeviceFailed;
    // The codes become the table's Code values and are flattened into the one list the key-matrix
    // command sends.
    std::vector<MouseTables::Code> matrix;
    for (const QVariantList &c : codes)
        matrix.push_back(MouseTables::codeFromList(c));
    s.settings().ui_12H_SetKeyMatrix(MouseTables::toList(MouseTables::flattenCodes(matrix)));
    return Success;
}

// Checks the button, the action and any named macro, then claims a slot for the macro and sends
// all sixteen codes.
int Tool::bind(const QStringList &args)
{
    Level level(QStringLiteral("bind"), bindHelp, true);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().isEmpty())
        return (std::fputs(bindHelp, stderr), Usage);
    const int entry = buttonEntry(level.words().first());
    if (entry < 0)
        return fail(Usage, QStringLiteral("button must be 1 to 9"));
    ActionChoice choice;
    const QString error = parseAction(level.words().mid(1), choice);
    if (!error.isEmpty())
        return fail(Usage, error);
    // A macro must exist in the library before the device is touched; the library stores it as
    // NAME.bin.
    if (!choice.macroName.isEmpty() && !s.macros().getMacroIniNames().contains(choice.macroName + QStringLiteral(".bin")))
        return fail(Failure, QStringLiteral("no macro named \"%1\"").arg(choice.macroName));
    if (!needDevice(code))
        return code;

    QList<QVariantList> codes = buttonCodes();
    // The button is cleared first, so a macro it played before does not count as played while a
    // slot is claimed.
    codes[entry] = {0, 0, 0, 0};
    MacroSlots macroSlots(s.profiles(), s.macros());
    if (!choice.macroName.isEmpty()) {
        // claim returns MacroSlots::full when every slot is held, or another negative value when
        // the macro cannot be read.
        const int slot = macroSlots.claim(choice.macroName, choice.playCount, codeList(codes));
        if (slot == MacroSlots::full)
            return fail(Failure, MacroSlots::fullMessage());
        if (slot < 0)
            return fail(Failure, QStringLiteral("cannot read macro \"%1\"").arg(choice.macroName));
        // The macro code is built from the play mode and the 0-based slot that claim returned.
        codes[entry] = MouseTables::toList(MouseTables::macroCode(choice.playMode, slot));
    } else {
        codes[entry] = choice.code;
    }
    // Slots that none of the new codes plays any more are released before the codes are sent.
    macroSlots.release(codeList(codes));
    return applyButtons(codes);
}

// Restores one button's reset code, releases slots no longer played and sends all sixteen codes.
int Tool::unbind(const QStringList &args)
{
    Level level(QStringLiteral("unbind"), bindHelp);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().size() != 1)
        return fail(Usage, QStringLiteral("unbind takes one button, 1 to 9"));
    const int entry = buttonEntry(level.words().first());
    if (entry < 0)
        return fail(Usage, QStringLiteral("button must be 1 to 9"));
    if (!needDevice(code))
        return code;
    QList<QVariantList> codes = buttonCodes();
    codes[entry] = MouseTables::toList(MouseTables::resetCodes[std::size_t(entry)]);
    MacroSlots(s.profiles(), s.macros()).release(codeList(codes));
    return applyButtons(codes);
}

// Dispatches the macro subcommands. A subcommand runs only when its word count matches; any other
// shape ends in the usage error at the end.
int Tool::macro(const QStringList &args)
{
    Level level(QStringLiteral("macro"), macroHelp, true);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().isEmpty())
        return (std::fputs(macroHelp, stderr), Usage);
    const QString command = level.words().first();
    // Steps may begin with "-", so the options of "macro set" come before its name.
    Level sub(QStringLiteral("macro ") + command, macroHelp, command == QLatin1String("set"));
    if (command == QLatin1String("show"))
        sub.option(QStringLiteral("steps"));
    else if (command == QLatin1String("record"))
        sub.option(QStringLiteral("seconds"), QStringLiteral("N"));
    if (!sub.parse(level.words().mid(1), code))
        return code;
    const QStringList rest = sub.words();
    MacroBridge &m = s.macros();
    const auto exists = [&m](const QString &name) {
        return m.getMacroIniNames().contains(name + QStringLiteral(".bin"));
    };
    // A macro file that would block or exhaust its reader can only be deleted or replaced.
    if (!rest.isEmpty() && command != QLatin1String("delete") && command != QLatin1String("import")
        && exists(rest.first())) {
        const QString path = QStringLiteral("modules/macro/") + rest.first() + QStringLiteral(".bin");
        const QString refused = SafeFiles::refusal(path, SafeFiles::settingsBytes);
        if (!refused.isEmpty())
            return fail(Failure, QStringLiteral("%1/%2 %3").arg(s.workingFolder(), path, refused));
    }
    // Each name is printed with its slot 1-based when it has one, e.g. "Jump\t(slot 3)" for slot
    // 2.
    if (command == QLatin1String("list") && rest.isEmpty()) {
        for (QString name : m.getMacroIniNames()) {
            name.chop(4);
            const QVariantList config = m.loadMacroIniConfig(name);
            const int slot = config.value(0, -1).toInt();
            out(slot >= 0 ? QStringLiteral("%1\t(slot %2)").arg(name).arg(slot + 1) : name);
        }
        return Success;
    }
    if (command == QLatin1String("new") && rest.isEmpty()) {
        // createMacroIni returns the new name as a variant; an empty name means no file was made.
        const QString name = m.createMacroIni().toString();
        if (name.isEmpty())
            return fail(Failure, QStringLiteral("cannot create a macro file in %1/modules/macro").arg(s.workingFolder()));
        out(name);
        return Success;
    }
    if (command == QLatin1String("show") && rest.size() == 1) {
        if (!exists(rest.first()))
            return fail(Failure, QStringLiteral("no macro named \"%1\"").arg(rest.first()));
        if (sub.isSet(QStringLiteral("steps"))) {
            out(MacroSteps::fromLines(m.loadMacroIni(rest.first())));
            return Success;
        }
        for (const QString &line : m.loadMacroIni(rest.first()))
            out(line);
        return Success;
    }
    // The steps are parsed and checked against the mouse's slot size before the macro's existence.
    // The device is connected only when the macro has a slot, since saving it then uploads it
    // again.
    if (command == QLatin1String("set") && !rest.isEmpty()) {
        const QString name = rest.first();
        QList<QStringList> steps;
        const QString error = MacroSteps::parse(rest.mid(1), steps);
        if (!error.isEmpty())
            return fail(Usage, error);
        const int fit = MacroSteps::stepsThatFit(steps, MacroBridge::mouseSlotBytes);
        if (fit < steps.size())
            return fail(Usage, QStringLiteral("%1 steps do not fit the mouse's %2 bytes; the first %3 fit")
                                   .arg(steps.size()).arg(MacroBridge::mouseSlotBytes).arg(fit));
        if (!exists(name))
            return fail(Failure, QStringLiteral("no macro named \"%1\" (create one with \"macro new\")").arg(name));
        // A macro on a mouse button is uploaded again once it is saved.
        if (m.loadMacroIniConfig(name).value(0, -1).toInt() >= 0 && !needDevice(code))
            return code;
        // Each step is one or more action lines, and they are joined in order into the lines that
        // are saved.
        QStringList lines;
        for (const QStringList &step : steps)
            lines << step;
        if (!m.saveMacroIni(name, lines).toBool())
            return fail(Failure, QStringLiteral("cannot save \"%1\"").arg(name));
        return Success;
    }
    if (command == QLatin1String("delete") && rest.size() == 1) {
        if (!exists(rest.first()))
            return fail(Failure, QStringLiteral("no macro named \"%1\"").arg(rest.first()));
        return m.deleteMacroIni(rest.first()).toBool() ? Success
                                                       : fail(Failure, QStringLiteral("cannot delete \"%1\"").arg(rest.first()));
    }
    if ((command == QLatin1String("import") || command == QLatin1String("export")) && rest.size() == 2) {
        if (!exists(rest.first()))
            return fail(Failure, QStringLiteral("no macro named \"%1\"").arg(rest.first()));
        // The caller's file path is given to the session's dialogs object before the bridge call,
        // which takes only the macro name.
        s.dialogs().answer = callerPath(rest.at(1));
        // A refusal or a failed write has been told on standard error.
        const bool done = command == QLatin1String("import") ? m.loadMacroIniFromFile(rest.first())
                                                             : m.saveMacroIniToFile(rest.first());
        return done ? Success : Failure;
    }
    // Records desktop key events until Enter, end of input or the time limit, then saves them as
    // action lines.
    if (command == QLatin1String("record") && rest.size() == 1) {
        const QString name = rest.first();
        int seconds = 0;
        // With no --seconds, seconds stays 0, which means no time limit.
        if (sub.isSet(QStringLiteral("seconds")) && !parseStep(sub.value(QStringLiteral("seconds")), 1, 3600, seconds))
            return fail(Usage, QStringLiteral("--seconds must be 1 to 3600"));
        if (!exists(name))
            return fail(Failure, QStringLiteral("no macro named \"%1\"").arg(name));
        if (currentCaptureReach() != CaptureReach::WholeDesktop)
            return fail(Failure, QStringLiteral("cannot record on a Wayland session: the keys typed in other windows "
                                                "are not visible here; record in the window's macro page instead"));
        // A macro on a mouse button is uploaded again once it is recorded.
        if (m.loadMacroIniConfig(name).value(0, -1).toInt() >= 0 && !needDevice(code))
            return code;
        InputCapture capture;
        if (!capture.install())
            return fail(Failure, QStringLiteral("recording needs an X11 session"));
        QList<KeyAction> actions;
        // Every key press and release is collected in order while the event loop runs.
        QObject::connect(&capture, &InputCapture::keyEvent, [&actions](bool pressed, int keyCode) {
            actions << KeyAction{pressed, keyCode};
        });
        // Enter on standard input stops; at its end only the time limit can.
        bool stoppedByEnter = false;
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, qApp, [&input, &stoppedByEnter, seconds] {
            char buffer[256];
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            // Input without a newline is ignored, so only Enter stops the recording.
            if (got > 0 && !std::memchr(buffer, '\n', std::size_t(got)))
                return;
            // On Enter the notifier is disabled and the loop quits. At end of input or on a read
            // error it is disabled too, but the loop quits only when there is no time limit;
            // otherwise the timer ends the recording.
            input.setEnabled(false);
            stoppedByEnter = got > 0;
            if (got > 0 || !seconds)
                QCoreApplication::quit();
        });
        if (seconds)
            QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
        std::fprintf(stderr, "Recording into \"%s\"; press Enter here to stop.\n", qUtf8Printable(name));
        // The event loop runs until one of the quit calls above, delivering key events meanwhile.
        QCoreApplication::exec();
        capture.remove();
        QStringList lines;
        // trimRecording is told whether Enter ended the recording; keys without a macro key name
        // are dropped.
        for (const KeyAction &action : trimRecording(actions, stoppedByEnter)) {
            const QString keyName = MacroCodec::macroKeyName(uchar(action.keyCode));
            if (!keyName.isEmpty())
                lines << keyName + (action.pressed ? MacroCodec::downCommand : MacroCodec::upCommand);
        }
        // When nothing usable was recorded the file is left as it was.
        if (lines.isEmpty())
            return fail(Failure, QStringLiteral("nothing recorded; \"%1\" is unchanged").arg(name));
        if (!m.saveMacroIni(name, lines).toBool())
            return fail(Failure, QStringLiteral("cannot save \"%1\"").arg(name));
        out(QStringLiteral("%1 actions recorded").arg(lines.size()));
        return Success;
    }
    return fail(Usage, QStringLiteral("unknown or incomplete macro command (see \"macro --help\")"));
}

// Sends the current profile's values to the mouse again after a switch. Each value comes from the
// settings' get call and goes out with its set call; a zero or wrong-sized value is skipped.
int Tool::sendProfile()
{
    DeviceSettings &d = s.settings();
    const int rate = d.ui_81H_GetReportRate().toInt();
    if (rate)
        d.ui_01H_SetReportRate(uchar(rate));
    const QVariantList dpi = d.ui_91H_GetDPISet();
    if (dpi.size() == 8)
        d.ui_11H_SetDPISet(8, dpi);
    const int stage = d.ui_8BH_GetCurrentDPIStage().toInt();
    if (stage)
        d.ui_0BH_SetCurrentDPIStage(uchar(stage));
    for (uchar type : {uchar(1), uchar(0)}) {
        const QVariantList colours = d.ui_90H_GetLED8StageColor(type);
        if (colours.size() == 24)
            d.ui_10H_SetLED8StageColor(type, colours);
    }
    const QVariantList effect = d.ui_8DH_GetRGBLedEffect();
    if (effect.size() == 3)
        d.ui_0DH_SetRGBLedEffect(uchar(effect[0].toInt()), uchar(effect[1].toInt()), uchar(effect[2].toInt()));
    bool complete = true;
    // The buttons are sent only when all sixteen entries have four numbers, so an incomplete
    // profile does not overwrite them with reset codes.
    for (int entry = 0; entry < 16; ++entry)
        complete = complete && d.getKeydefine(entry).size() == 4;
    return complete ? applyButtons(buttonCodes()) : Success;
}

// Dispatches the profile subcommands. Every one except "list" needs a profile number from 1 to 10,
// which becomes a 0-based index.
int Tool::profile(const QStringList &args)
{
    Level level(QStringLiteral("profile"), profileHelp, true);
    int code = Success;
    if (!level.parse(args, code))
        return code;
    if (level.words().isEmpty())
        return (std::fputs(profileHelp, stderr), Usage);
    const QString command = level.words().first();
    Level sub(QStringLiteral("profile ") + command, profileHelp);
    if (command == QLatin1String("export"))
        sub.option(QStringLiteral("with-macros"));
    if (!sub.parse(level.words().mid(1), code))
        return code;
    const QStringList rest = sub.words();
    if (command == QLatin1String("list") && rest.isEmpty()) {
        for (int i = 0; i < ProfileStore::profileCount; ++i)
            out(QStringLiteral("%1 P%2").arg(i == s.currentProfile() ? QLatin1Char('*') : QLatin1Char(' '))
                    .arg(i + 1, 2, 10, QLatin1Char('0')));
        return Success;
    }
    int number = 0;
    if (rest.isEmpty() || !parseStep(rest.first(), 1, 10, number))
        return fail(Usage, QStringLiteral("profile number must be 1 to 10"));
    const int index = number - 1;
    ProfileStore &profiles = s.profiles();
    if (command == QLatin1String("switch") && rest.size() == 1) {
        if (!needDevice(code))
            return code;
        s.setCurrentProfile(index);
        return sendProfile();
    }
    // The suffix added to messages of refused changes, e.g. "; profile P03 is unchanged".
    const QString unchanged = QStringLiteral("; profile P%1 is unchanged").arg(number, 2, 10, QLatin1Char('0'));
    if (command == QLatin1String("export") && rest.size() == 2 && sub.isSet(QStringLiteral("with-macros"))) {
        const QString error = ProfileMacros::exportTo(profiles, s.macros(), s.workingFolder() + QStringLiteral("/modules"),
                                                      index, callerPath(rest.at(1)));
        return error.isEmpty() ? Success : fail(Failure, error);
    }
    if (command == QLatin1String("export") && rest.size() == 2)
        return profiles.exportProfile(index, callerPath(rest.at(1))) ? Success : fail(Failure, profiles.lastError());
    // An archive goes through prepare and commit; any other file is imported as a plain profile
    // below.
    if (command == QLatin1String("import") && rest.size() == 2 && Backup::isArchive(callerPath(rest.at(1)))) {
        ProfileMacros::Import import(profiles, s.macros(), s.workingFolder() + QStringLiteral("/modules"));
        const QString error = import.prepare(callerPath(rest.at(1)), index);
        if (!error.isEmpty())
            return fail(Failure, error + unchanged);
        // The macros' slots are the mouse's, so they are sent with the files.
        if (import.placesMacros() && !needDevice(code))
            return code;
        const QString failed = import.commit(s.hid().currentDeviceId());
        if (!failed.isEmpty())
            return fail(Failure, failed + unchanged);
        for (const ProfileMacros::Import::Macro &macro : import.macros()) {
            // Each placed macro is uploaded to its slot, 1-based on the mouse, under the name it
            // got in the library.
            if (macro.slot >= 0)
                s.macros().ui_13H_SetMacroKey(macro.slot + 1, macro.name);
            out(macro.name == macro.archived
                    ? QStringLiteral("added macro \"%1\"").arg(macro.name)
                    : QStringLiteral("added macro \"%1\" (\"%2\" in the archive)").arg(macro.name, macro.archived));
        }
        // Slots that the imported profile's buttons no longer play are released.
        MacroSlots(profiles, s.macros()).release(codeList(buttonCodes()));
        return Success;
    }
    if (command == QLatin1String("import") && rest.size() == 2)
        return profiles.importProfile(index, callerPath(rest.at(1))) ? Success : fail(Failure, profiles.lastError() + unchanged);
    if (command == QLatin1String("reset") && rest.size() == 1)
        return profiles.resetProfile(index) ? Success
                                            : fail(Failure, QStringLiteral("%1; P%2 is unchanged").arg(profiles.lastError()).arg(number, 2, 10, QLatin1Char('0')));
    return fail(Usage, QStringLiteral("unknown or incomplete profile command (see \"profile --help\")"));
}

} // namespace

// Parses the leading options, checks any emulator state file, opens the session and runs one
// command, taking the profile lock first for commands that change profiles. A final check turns
// late device failures into Failure and syncs the profiles on success.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velka-r24"));
    // The device layer's diagnostic lines are the window's log; here every
    // failure is told once, as the tool's own one-line error.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (type != QtDebugMsg)
            std::fputs(qUtf8Printable(qFormatLogMessage(type, context, text) + QLatin1Char('\n')), stderr);
    });
    QStringList args = app.arguments().mid(1);
    // The caller's folder is recorded before the session is created.
    callerFolder() = QDir::currentPath();

    // The state file of --emulate is optional, which the parser's options are not.
    for (QString &arg : args) {
        if (arg == QLatin1String("--") || !arg.startsWith(QLatin1Char('-')))
            break;
        if (arg == QLatin1String("--emulate"))
            arg += QLatin1Char('=');
    }
    Level level(QString(), mainHelp, true);
    level.option(QStringLiteral("emulate"), QStringLiteral("STATE"));
    int parsed = Success;
    if (!level.parse(args, parsed))
        return parsed;
    CliSession::Options options;
    // When --emulate is repeated, each value is checked and the last one is kept; an empty value
    // means a virtual mouse without a state file.
    for (const QString &state : level.values(QStringLiteral("emulate"))) {
        options.emulate = true;
        options.stateFile = state.isEmpty() ? state : QFileInfo(state).absoluteFilePath();
        const QString refused = stateFileRefusal(options.stateFile);
        if (!refused.isEmpty())
            return fail(Usage, QStringLiteral("cannot use %1 as the virtual mouse's state: %2").arg(options.stateFile, refused));
    }
    args = level.words();
    if (args.isEmpty())
        return (std::fputs(mainHelp, stderr), Usage);

    // The command name is taken off, and its remaining words go to the command method.
    const QString command = args.takeFirst();
    static const std::map<QString, int (Tool::*)(const QStringList &)> commands = {
        {QStringLiteral("info"), &Tool::info},     {QStringLiteral("show"), &Tool::show},
        {QStringLiteral("diff"), &Tool::diff},     {QStringLiteral("apply"), &Tool::apply},
        {QStringLiteral("backup"), &Tool::backup},   {QStringLiteral("restore"), &Tool::restore},
        {QStringLiteral("set"), &Tool::set},       {QStringLiteral("bind"), &Tool::bind},
        {QStringLiteral("unbind"), &Tool::unbind}, {QStringLiteral("macro"), &Tool::macro},
        {QStringLiteral("profile"), &Tool::profile},
    };
    const auto found = commands.find(command);
    // An unknown command is refused before the session is created, so no device or file is
    // touched.
    if (found == commands.end())
        return fail(Usage, QStringLiteral("unknown command \"%1\" (see --help)").arg(command));

    CliSession session(options);
    // The first refusal the profile store reported when opening ends the run before any command.
    if (!session.profiles().refusals().isEmpty())
        return fail(Failure, session.profiles().refusals().first());
    Tool tool(session);
    // Commands that change a profile hold the lock all our programs share
    // for these files, from their first read to the last write.
    std::optional<ProfileStore::Update> update;
    // The lock is held in an optional so that it lives until main returns, through the final sync;
    // a failed lock ends the run with the store's error.
    if (command == QLatin1String("set") || command == QLatin1String("bind") || command == QLatin1String("unbind")
        || command == QLatin1String("apply") || command == QLatin1String("restore")
        || command == QLatin1String("profile")) {
        update.emplace(session.profiles());
        if (!*update)
            return fail(Failure, session.profiles().lastError());
    }
    const int code = (tool.*(found->second))(args);
    // This runs before the session's failure is read, so the check covers commands the tool left
    // with the session as well as those already answered.
    session.finishCommands();
    const QString failure = session.deviceFailure();
    // A command that returned Success still fails when the session recorded a device failure;
    // without a recorded reason the generic message is used.
    if (code == DeviceFailed || (code == Success && !failure.isEmpty()))
        return fail(Failure, failure.isEmpty() ? QStringLiteral("the mouse did not answer") : failure);
    // The profiles are synced only after success; a failed sync turns success into Failure.
    if (code == Success && !session.profiles().sync())
        return fail(Failure, session.profiles().lastError());
    // Usage and Failure statuses from the commands, including diff's 1 for differences, pass
    // through unchanged.
    return code;
}

// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The command sets as they go over the wire.
//
// A command is one 9-byte feature report: report id 0, the command code, a
// six-byte payload and a checksum over code and payload. A get's answer
// comes back in the same frame, its payload laid out as below. A command
// with bulk data sends it after the command report in output reports (sets)
// or reads it from input reports (gets), in pieces of the interface's
// report length. "out" marks a byte the program sends, "in" one the device
// answers.

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Wire {

constexpr uchar reportId = 0x00;  // every report, the bulk reports too
constexpr std::size_t reportSize = 9;
constexpr std::size_t codeByte = 1;
constexpr std::size_t payloadByte = 2;
constexpr std::size_t payloadSize = 6;
constexpr std::size_t checksumByte = 8;
static_assert(payloadByte + payloadSize == checksumByte && checksumByte + 1 == reportSize);

using Payload = std::array<uchar, payloadSize>;

// The device's acknowledgement, in on the notify interface: it has taken the
// last report.
constexpr std::array<uchar, 4> acknowledgement = {0x04, 0x04, 0x00, 0x00};

// Whether a set waits for the acknowledgement, after the command report and
// again after its bulk data.
enum class Ack : bool { None, Wait };

struct Command {
    uchar code;
    std::size_t bulkLength;  // bytes of bulk data after the command report
    Ack ack;                 // sets only; gets never wait
    const char *failure;     // the debug line when the command fails
};

template <class Id>
struct Row {
    Id id;
    Command command;
};

template <class Id, std::size_t N>
constexpr bool inIdOrder(const Row<Id> (&rows)[N])
{
    for (std::size_t i = 0; i < N; ++i)
        if (std::size_t(rows[i].id) != i)
            return false;
    return N == std::size_t(Id::Count);
}

template <class Id, std::size_t N>
constexpr std::size_t largestBulk(const Row<Id> (&rows)[N])
{
    std::size_t largest = 0;
    for (const Row<Id> &row : rows)
        largest = row.command.bulkLength > largest ? row.command.bulkLength : largest;
    return largest;
}

// ---- The mouse ------------------------------------------------------------

enum class Mouse : std::size_t {
    SetFunctionOptions, SetDpiStage, SetLighting, SetColourTable, SetDpiTable, SetButtonTable, SetMacro,
    GetFunctionOptions, GetDpiStage, GetLighting, GetColourTable, GetDpiTable, GetButtonTable, GetMacro,
    Count
};

constexpr Row<Mouse> mouseCommands[] = {
    {Mouse::SetFunctionOptions, {0x03, 0, Ack::Wait, "cmd Failed 03"}},
    {Mouse::SetDpiStage, {0x0B, 0, Ack::Wait, "cmd Failed 0B"}},
    {Mouse::SetLighting, {0x0D, 0, Ack::Wait, "cmd Failed 0D"}},
    {Mouse::SetColourTable, {0x10, 24, Ack::Wait, "cmd Failed 10"}},
    {Mouse::SetDpiTable, {0x11, 8, Ack::Wait, "cmd Failed 11"}},
    {Mouse::SetButtonTable, {0x12, 64, Ack::Wait, "cmd Failed 12"}},
    {Mouse::SetMacro, {0x13, 128, Ack::Wait, "cmd Failed 13"}},
    {Mouse::GetFunctionOptions, {0x83, 0, Ack::None, "cmd Failed"}},
    {Mouse::GetDpiStage, {0x8B, 0, Ack::None, "cmd Failed"}},
    {Mouse::GetLighting, {0x8D, 0, Ack::None, "cmd Failed"}},
    {Mouse::GetColourTable, {0x90, 24, Ack::None, "cmd Failed"}},
    {Mouse::GetDpiTable, {0x91, 8, Ack::None, "cmd Failed"}},
    {Mouse::GetButtonTable, {0x92, 64, Ack::None, "cmd Failed"}},
    {Mouse::GetMacro, {0x93, 128, Ack::None, "cmd Failed"}},
};
static_assert(inIdOrder(mouseCommands));

constexpr const Command &command(Mouse id) { return mouseCommands[std::size_t(id)].command; }
constexpr std::size_t bulkLength(Mouse id) { return command(id).bulkLength; }

// A payload with no fields: every byte 0.
struct Empty {
    uchar unused[6] = {};
};

// 0x03 out, 0x83 in.
struct FunctionOptions {
    uchar sensorType = 0;  // in, sent back as read: the sensor the mouse carries
    uchar rate = 0;        // out: the polling rate code, as 0x01 takes it
    uchar option1 = 0;     // in/out: scrollSwap and other bits, sent back as read
    uchar option2 = 0;     // in/out: sent back as read
    uchar unused[2] = {};

    static constexpr uchar scrollSwap = 0x40;  // option1: the scroll direction is swapped
};

// 0x0B out, 0x8B in.
struct DpiStage {
    uchar stage = 0;  // in/out: the DPI stage in use
    uchar unused[5] = {};
};

// 0x0D out, 0x8D in.
struct Lighting {
    uchar effect = 0;   // in/out: the lighting effect, 0 off
    uchar option1 = 0;  // in/out: the effect's first setting (speed or brightness)
    uchar option2 = 0;  // in/out: the effect's second setting
    uchar unused[3] = {};
};

// 0x10 out: one colour table, eight RGB triples as bulk.
struct SetColourTable {
    uchar table = 0;                                          // out: 0 the lighting palette, 1 the stage indicator
    uchar length = uchar(bulkLength(Mouse::SetColourTable));  // out: bytes of bulk that follow
    uchar unused[4] = {};
};

// 0x90 out: asks for one colour table, read as bulk after the answer.
struct GetColourTable {
    uchar table = 0;  // out: as in 0x10
    uchar unused[5] = {};
};

// 0x11 out: the DPI table, one byte a stage, as bulk.
struct SetDpiTable {
    uchar stages = 8;                                      // out: stages in the table
    uchar length = uchar(bulkLength(Mouse::SetDpiTable));  // out: bytes of bulk that follow
    uchar unused[4] = {};
};

// 0x91 in: the DPI table follows as bulk.
struct DpiTableAnswer {
    uchar stages = 0;  // in: stages in the table
    uchar unused[5] = {};
};

// 0x12 out: the button table, four bytes a button, as bulk.
struct SetButtonTable {
    uchar table = 1;                                          // out: the mouse's one button table
    uchar length = uchar(bulkLength(Mouse::SetButtonTable));  // out: bytes of bulk that follow
    uchar marker = 0x08;                                      // out: a constant the mouse requires
    uchar unused[3] = {};
};

// 0x92 out: asks for the button table, read as bulk after the answer.
struct GetButtonTable {
    uchar table = 1;  // out: as in 0x12
    uchar unused[5] = {};
};

// 0x13 out: one macro slot, as bulk.
struct SetMacro {
    uchar slot = 0;                                     // out: the macro slot, from 1
    uchar length = uchar(bulkLength(Mouse::SetMacro));  // out: bytes of bulk that follow
    uchar unused[4] = {};
};

// 0x93 out: asks for one macro slot, read as bulk after the answer.
struct GetMacro {
    uchar slot = 0;  // out: the macro slot, from 1
    uchar unused[5] = {};
};

// ---- The keyboard (the code exchange and the report rate serve the mouse too)

enum class Keyboard : std::size_t {
    GetCode, SetReportRate, SetProfile, SetOptions, SetSensitivity, SetIndicatorLight, SetLedType, SetMode,
    SetKeyMatrix, SetKeySwitches, SetMacro, SetUserPicture, SetRecovery, SetColour,
    GetFirmware, GetReportRate, GetProfile, GetOptions, GetSensitivity, GetLedType, GetMode,
    GetKeyMatrix, GetKeySwitches, GetMacro, GetUserPicture, GetColour,
    Count
};

constexpr Row<Keyboard> keyboardCommands[] = {
    {Keyboard::GetCode, {0x00, 0, Ack::None, "cmd Failed 00"}},
    {Keyboard::SetReportRate, {0x01, 0, Ack::Wait, "cmd Failed 01"}},
    {Keyboard::SetProfile, {0x02, 0, Ack::None, "cmd Failed 02"}},
    {Keyboard::SetOptions, {0x03, 0, Ack::None, "cmd Failed 03"}},
    {Keyboard::SetSensitivity, {0x04, 0, Ack::Wait, "cmd Failed 04"}},
    {Keyboard::SetIndicatorLight, {0x07, 0, Ack::None, "cmd Failed 07"}},
    {Keyboard::SetLedType, {0x08, 0, Ack::Wait, "cmd Failed 08"}},
    {Keyboard::SetMode, {0x09, 0, Ack::Wait, "cmd Failed 09"}},
    {Keyboard::SetKeyMatrix, {0x0D, 512, Ack::Wait, "cmd Failed 0D"}},
    {Keyboard::SetKeySwitches, {0x0E, 21, Ack::Wait, "cmd Failed 0E"}},
    {Keyboard::SetMacro, {0x11, 192, Ack::Wait, "cmd Failed 11"}},
    {Keyboard::SetUserPicture, {0x12, 512, Ack::Wait, "cmd Failed 12"}},
    {Keyboard::SetRecovery, {0x13, 0, Ack::None, "cmd Failed 13"}},
    {Keyboard::SetColour, {0x14, 0, Ack::None, "cmd Failed 14"}},
    {Keyboard::GetFirmware, {0x80, 0, Ack::None, "cmd Failed"}},
    {Keyboard::GetReportRate, {0x81, 0, Ack::None, "cmd Failed"}},
    {Keyboard::GetProfile, {0x82, 0, Ack::None, "cmd Failed"}},
    {Keyboard::GetOptions, {0x83, 0, Ack::None, "cmd Failed"}},
    {Keyboard::GetSensitivity, {0x84, 0, Ack::None, "cmd Failed"}},
    {Keyboard::GetLedType, {0x88, 0, Ack::None, "cmd Failed"}},
    {Keyboard::GetMode, {0x89, 0, Ack::None, "cmd Failed"}},
    {Keyboard::GetKeyMatrix, {0x8D, 512, Ack::None, "cmd Failed"}},
    {Keyboard::GetKeySwitches, {0x8E, 21, Ack::None, "cmd Failed"}},
    {Keyboard::GetMacro, {0x91, 192, Ack::None, "cmd Failed"}},
    {Keyboard::GetUserPicture, {0x92, 512, Ack::None, "cmd Failed"}},
    {Keyboard::GetColour, {0x94, 0, Ack::None, "cmd Failed"}},
};
static_assert(inIdOrder(keyboardCommands));

constexpr const Command &command(Keyboard id) { return keyboardCommands[std::size_t(id)].command; }
constexpr std::size_t bulkLength(Keyboard id) { return command(id).bulkLength; }

// The keyboard counts most bulk data in its 64-byte reports.
constexpr std::size_t keyboardPiece = 64;
constexpr uchar keyboardPieces(Keyboard id) { return uchar(bulkLength(id) / keyboardPiece); }

// 0x00 out and in: the code exchange that shows the device is the one served.
struct Code {
    uchar bytes[4] = {};  // out: four drawn bytes; in: the same four from the right device
    uchar unused[2] = {};
};

// 0x01 out, 0x81 in.
struct ReportRate {
    uchar rate = 0;  // in/out: the polling rate code
    uchar unused[5] = {};
};

// 0x02 out, 0x82 in.
struct Profile {
    uchar profile = 0;  // in/out: the current profile, from 0
    uchar unused[5] = {};
};

// 0x03 out, 0x83 in.
struct KeyboardOptions {
    uchar bytes[4] = {};  // in/out: the keyboard's option bytes
    uchar unused[2] = {};
};

// 0x04 out, 0x84 in.
struct Sensitivity {
    uchar levels[4] = {};  // in/out: one level a button group
    uchar unused[2] = {};
};

// 0x07 out.
struct IndicatorLight {
    uchar effect = 0;     // out: the control indicators' effect
    uchar frequency = 0;  // out: how fast it runs
    uchar unused[4] = {};
};

// 0x08 out, 0x88 in.
struct LedType {
    uchar option = 0;     // out: which lighting the effect is for; in: not used
    uchar effect = 0;     // in/out: the lighting effect
    uchar speed = 0;      // in/out: its speed
    uchar light = 0;      // in/out: its brightness
    uchar colour = 0;     // in/out: its colour choice
    uchar direction = 0;  // in/out: its direction
};

// 0x09 out, 0x89 in.
struct Mode {
    uchar mode = 0;  // in/out: the keyboard mode
    uchar unused[5] = {};
};

// 0x0D out: the key matrix, four bytes a key, as bulk.
struct SetKeyMatrix {
    uchar unused[2] = {};
    uchar pieces = keyboardPieces(Keyboard::SetKeyMatrix);  // out: 64-byte reports that follow
    uchar unused2[3] = {};
};

// 0x0E out: the key switches, as bulk.
struct SetKeySwitches {
    uchar unused[2] = {};
    uchar length = uchar(bulkLength(Keyboard::SetKeySwitches));  // out: bytes of bulk that follow
    uchar unused2[3] = {};
};

// 0x11 out: one macro slot, as bulk.
struct SetKeyboardMacro {
    uchar unused = 0;
    uchar slot = 0;                                     // out: the macro slot
    uchar pieces = keyboardPieces(Keyboard::SetMacro);  // out: 64-byte reports that follow
    uchar unused2[3] = {};
};

// 0x12 out: one user picture, as bulk.
struct SetUserPicture {
    uchar unused = 0;
    uchar index = 0;                                          // out: the picture, 0 to 4
    uchar pieces = keyboardPieces(Keyboard::SetUserPicture);  // out: 64-byte reports that follow
    uchar option = 0;                                         // out: how the picture is shown
    uchar unused2[2] = {};
};

// 0x91 and 0x92 out: asks for one macro slot or user picture, read as bulk.
struct GetIndexed {
    uchar unused = 0;
    uchar index = 0;  // out: the slot or picture
    uchar unused2[4] = {};
};

// 0x13 out: restores the keyboard's own settings.
struct Recovery {
    uchar all = 0xFF;  // out: everything
    uchar unused[5] = {};
};

// 0x14 out, 0x94 out and in.
struct Colour {
    uchar unused = 0;
    uchar index = 0;  // out: the colour slot
    uchar red = 0;    // in/out
    uchar green = 0;  // in/out
    uchar blue = 0;   // in/out
    uchar unused2 = 0;
};

// 0x80 in.
struct Firmware {
    uchar major = 0;  // in: shown in hexadecimal
    uchar minor = 0;  // in: shown as two hexadecimal digits
    uchar unused[4] = {};
};

template <class... Layouts>
constexpr bool payloadSized = ((sizeof(Layouts) == payloadSize) && ...);
static_assert(payloadSized<Empty, FunctionOptions, DpiStage, Lighting, SetColourTable, GetColourTable, SetDpiTable,
                           DpiTableAnswer, SetButtonTable, GetButtonTable, SetMacro, GetMacro>);
static_assert(payloadSized<Code, ReportRate, Profile, KeyboardOptions, Sensitivity, IndicatorLight, LedType, Mode,
                           SetKeyMatrix, SetKeySwitches, SetKeyboardMacro, SetUserPicture, GetIndexed, Recovery,
                           Colour, Firmware>);

// A payload's bytes, and the payload an answer report carries.
template <class Layout>
Payload bytes(const Layout &layout)
{
    static_assert(sizeof(Layout) == payloadSize && std::is_trivially_copyable_v<Layout>);
    Payload payload;
    std::memcpy(payload.data(), &layout, payloadSize);
    return payload;
}

template <class Layout>
Layout fields(const std::array<uchar, reportSize> &report)
{
    static_assert(sizeof(Layout) == payloadSize && std::is_trivially_copyable_v<Layout>);
    Layout layout;
    std::memcpy(&layout, report.data() + payloadByte, payloadSize);
    return layout;
}

} // namespace Wire

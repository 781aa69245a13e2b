// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard's command set, and the code exchange and report-rate pair
// that the mouse shares (layouts and rows: WireCommands.h).
#include "Hid_Thread.h"

using Wire::Keyboard;

namespace {
// Copies a four-byte answer field into the caller's outputs in order.
void copyFour(const uchar (&bytes)[4], uchar &first, uchar &second, uchar &third, uchar &fourth)
{
    first = bytes[0];
    second = bytes[1];
    third = bytes[2];
    fourth = bytes[3];
}
} // namespace

// The caller's four bytes go out as the payload of this get. Only when runGet reports the answer
// passed its checks are they overwritten with the device's bytes; otherwise they keep their
// values.
bool Hid_Thread::hid_00H_GetSecrecyCode(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetCode), Wire::bytes(Wire::Code{{byte1, byte2, byte3, byte4}}));
    if (r.ok)
        copyFour(Wire::fields<Wire::Code>(r.answer).bytes, byte1, byte2, byte3, byte4);
    return r.ok;
}

// Like every set here, this packs its arguments into the payload struct and hands it to startSet.
// The rate goes out unchanged, with no range check at this level.
bool Hid_Thread::hid_01H_SetReportRate(uchar rate)
{
    return startSet(Wire::command(Keyboard::SetReportRate), Wire::bytes(Wire::ReportRate{rate}));
}

bool Hid_Thread::hid_02H_SetCurrentProfile(uchar profile)
{
    return startSet(Wire::command(Keyboard::SetProfile), Wire::bytes(Wire::Profile{profile}));
}

bool Hid_Thread::hid_03H_SetKeyboardoption(uchar byte1, uchar byte2, uchar byte3, uchar byte4)
{
    return startSet(Wire::command(Keyboard::SetOptions), Wire::bytes(Wire::KeyboardOptions{{byte1, byte2, byte3, byte4}}));
}

bool Hid_Thread::hid_04H_SetButtonSensitivity(uchar sens1, uchar sens2, uchar sens3, uchar sens4)
{
    return startSet(Wire::command(Keyboard::SetSensitivity), Wire::bytes(Wire::Sensitivity{{sens1, sens2, sens3, sens4}}));
}

bool Hid_Thread::hid_07H_SetControlIndicatorLight(uchar effect, uchar frequenty)
{
    return startSet(Wire::command(Keyboard::SetIndicatorLight), Wire::bytes(Wire::IndicatorLight{effect, frequenty}));
}

bool Hid_Thread::hid_08H_SetLEDType(uchar option, uchar effect, uchar speed, uchar light, uchar color,
                                    uchar direction)
{
    return startSet(Wire::command(Keyboard::SetLedType),
                    Wire::bytes(Wire::LedType{option, effect, speed, light, color, direction}));
}

bool Hid_Thread::hid_09H_SetKeyboardMode(uchar mode)
{
    return startSet(Wire::command(Keyboard::SetMode), Wire::bytes(Wire::Mode{mode}));
}

// The payload struct is default-built; the data goes as the block, from which startSet reads the
// command row's bulkLength bytes. The caller's buffer must hold at least that many.
bool Hid_Thread::hid_0DH_SetKeyMatrix(uchar *src512)
{
    return startSet(Wire::command(Keyboard::SetKeyMatrix), Wire::bytes(Wire::SetKeyMatrix{}), src512);
}

bool Hid_Thread::hid_0EH_SetKeyOnOff(uchar *src21)
{
    return startSet(Wire::command(Keyboard::SetKeySwitches), Wire::bytes(Wire::SetKeySwitches{}), src21);
}

bool Hid_Thread::hid_11H_SetMacroKey(uchar macroId, uchar *src192)
{
    // A 0 byte precedes macroId in the payload, as it does for the colour and indexed-get payloads
    // below.
    return startSet(Wire::command(Keyboard::SetMacro), Wire::bytes(Wire::SetKeyboardMacro{0, macroId}), src192);
}

bool Hid_Thread::hid_12H_SetUserPicture(uchar index, uchar option, uchar *src512)
{
    // Only index and option are set; the payload's other fields keep their default values.
    Wire::SetUserPicture payload;
    payload.index = index;
    payload.option = option;
    return startSet(Wire::command(Keyboard::SetUserPicture), Wire::bytes(payload), src512);
}

// Sends a payload built with no arguments.
bool Hid_Thread::hid_13H_SetRecoveryData()
{
    return startSet(Wire::command(Keyboard::SetRecovery), Wire::bytes(Wire::Recovery{}));
}

bool Hid_Thread::hid_14H_SetColor(uchar index, uchar rValue, uchar gValue, uchar bValue)
{
    return startSet(Wire::command(Keyboard::SetColour), Wire::bytes(Wire::Colour{0, index, rValue, gValue, bValue}));
}

// Unlike the other gets, this one overwrites its output on failure with "unknown". The major part
// is lowercase hex with no padding, and the minor part is two uppercase hex digits: major 0x1F and
// minor 0x5 give "1f.05".
bool Hid_Thread::hid_80H_GetFWVersion(QString &version)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetFirmware), Wire::bytes(Wire::Empty{}));
    if (!r.ok) {
        version = QStringLiteral("unknown");
        return false;
    }
    const auto answer = Wire::fields<Wire::Firmware>(r.answer);
    version = QString::number(answer.major, 16) + QLatin1Char('.')
              + QStringLiteral("%1").arg(answer.minor, 2, 16, QLatin1Char('0')).toUpper();
    return true;
}

bool Hid_Thread::hid_81H_GetReportRate(uchar &rate)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetReportRate), Wire::bytes(Wire::Empty{}));
    if (r.ok)
        rate = Wire::fields<Wire::ReportRate>(r.answer).rate;
    return r.ok;
}

bool Hid_Thread::hid_82H_GetCurrentProfile(uchar &profile)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetProfile), Wire::bytes(Wire::Empty{}));
    if (r.ok)
        profile = Wire::fields<Wire::Profile>(r.answer).profile;
    return r.ok;
}

bool Hid_Thread::hid_83H_GetKeyboardoption(uchar &byte1, uchar &byte2, uchar &byte3, uchar &byte4)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetOptions), Wire::bytes(Wire::Empty{}));
    if (r.ok)
        copyFour(Wire::fields<Wire::KeyboardOptions>(r.answer).bytes, byte1, byte2, byte3, byte4);
    return r.ok;
}

bool Hid_Thread::hid_84H_GetButtonSensitivity(uchar &sens1, uchar &sens2, uchar &sens3, uchar &sens4)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetSensitivity), Wire::bytes(Wire::Empty{}));
    if (r.ok)
        copyFour(Wire::fields<Wire::Sensitivity>(r.answer).levels, sens1, sens2, sens3, sens4);
    return r.ok;
}

// The answer has no counterpart for the option byte that hid_08H_SetLEDType sends. Five fields are
// copied, the colour field into color.
bool Hid_Thread::hid_88H_GetLEDType(uchar &effect, uchar &speed, uchar &light, uchar &color, uchar &direction)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetLedType), Wire::bytes(Wire::Empty{}));
    if (r.ok) {
        const auto answer = Wire::fields<Wire::LedType>(r.answer);
        effect = answer.effect;
        speed = answer.speed;
        light = answer.light;
        color = answer.colour;
        direction = answer.direction;
    }
    return r.ok;
}

bool Hid_Thread::hid_89H_GetKeyboardMode(uchar &mode)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetMode), Wire::bytes(Wire::Empty{}));
    if (r.ok)
        mode = Wire::fields<Wire::Mode>(r.answer).mode;
    return r.ok;
}

// runGet fills the caller's block from the answer's bulk data. Only the ok flag comes back, so the
// caller must check it before using the buffer.
bool Hid_Thread::hid_8DH_GetKeyMatrix(uchar *src512)
{
    return runGet(Wire::command(Keyboard::GetKeyMatrix), Wire::bytes(Wire::Empty{}), src512).ok;
}

bool Hid_Thread::hid_8EH_GetKeyOnOff(uchar *src21)
{
    return runGet(Wire::command(Keyboard::GetKeySwitches), Wire::bytes(Wire::Empty{}), src21).ok;
}

bool Hid_Thread::hid_91H_GetMacroKey(uchar macroId, uchar *src192)
{
    return runGet(Wire::command(Keyboard::GetMacro), Wire::bytes(Wire::GetIndexed{0, macroId}), src192).ok;
}

bool Hid_Thread::hid_92H_GetUserPicture(uchar index, uchar *src512)
{
    return runGet(Wire::command(Keyboard::GetUserPicture), Wire::bytes(Wire::GetIndexed{0, index}), src512).ok;
}

// The request carries the index with its colour fields left at their defaults. Only on success are
// the answer's red, green and blue copied out.
bool Hid_Thread::hid_94H_GetColor(uchar index, uchar &rValue, uchar &gValue, uchar &bValue)
{
    const GetResult r = runGet(Wire::command(Keyboard::GetColour), Wire::bytes(Wire::Colour{0, index}));
    if (r.ok) {
        const auto answer = Wire::fields<Wire::Colour>(r.answer);
        rValue = answer.red;
        gValue = answer.green;
        bValue = answer.blue;
    }
    return r.ok;
}

// SPDX-License-Identifier: GPL-2.0-or-later
// The mouse's command set (layouts and rows: WireCommands.h).
#include "Hid_Thread.h"

using Wire::Mouse;

// Each setter packs its fixed fields with Wire::bytes and passes them with the command code to
// startSet, returning whatever startSet reports; nothing is read back from the device.
bool Hid_Thread::hid_03H_SetFunctionOption(uchar type, uchar rate, uchar option1, uchar option2)
{
    return startSet(Wire::command(Mouse::SetFunctionOptions), Wire::bytes(Wire::FunctionOptions{type, rate, option1, option2}));
}

bool Hid_Thread::hid_0BH_SetCurrentDPIStage(uchar dpiStage)
{
    return startSet(Wire::command(Mouse::SetDpiStage), Wire::bytes(Wire::DpiStage{dpiStage}));
}

bool Hid_Thread::hid_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2)
{
    return startSet(Wire::command(Mouse::SetLighting), Wire::bytes(Wire::Lighting{effect, option1, option2}));
}

// The table setters also hand a caller buffer to startSet as a third argument, sent after the
// packed header fields.
bool Hid_Thread::hid_10H_SetLED8StageColor(uchar type, uchar *src24)
{
    return startSet(Wire::command(Mouse::SetColourTable), Wire::bytes(Wire::SetColourTable{type}), src24);
}

bool Hid_Thread::hid_11H_SetDPISet(uchar dpiStage, uchar *src8)
{
    return startSet(Wire::command(Mouse::SetDpiTable), Wire::bytes(Wire::SetDpiTable{dpiStage}), src8);
}

bool Hid_Thread::hid_12H_SetKeyMatrix(uchar *src64)
{
    return startSet(Wire::command(Mouse::SetButtonTable), Wire::bytes(Wire::SetButtonTable{}), src64);
}

bool Hid_Thread::hid_13H_SetMacroKey(uchar macroId, uchar *src128)
{
    return startSet(Wire::command(Mouse::SetMacro), Wire::bytes(Wire::SetMacro{macroId}), src128);
}

// Getters send an empty request through runGet and copy fields out of r.answer only when r.ok is
// set; on failure the out-parameters keep their previous values, so callers must check the result
// before using them.
bool Hid_Thread::hid_83H_GetFunctionOption(uchar &type, uchar &option1, uchar &option2)
{
    const GetResult r = runGet(Wire::command(Mouse::GetFunctionOptions), Wire::bytes(Wire::Empty{}));
    if (r.ok) {
        // The answer is read with the same FunctionOptions layout the setter sends, but its rate
        // field is not copied out.
        const auto answer = Wire::fields<Wire::FunctionOptions>(r.answer);
        type = answer.sensorType;
        option1 = answer.option1;
        option2 = answer.option2;
    }
    return r.ok;
}

bool Hid_Thread::hid_8BH_GetCurrentDPIStage(uchar &dpiStage)
{
    const GetResult r = runGet(Wire::command(Mouse::GetDpiStage), Wire::bytes(Wire::Empty{}));
    if (r.ok)
        dpiStage = Wire::fields<Wire::DpiStage>(r.answer).stage;
    return r.ok;
}

bool Hid_Thread::hid_8DH_GetRGBLedEffect(uchar &effect, uchar &option1, uchar &option2)
{
    const GetResult r = runGet(Wire::command(Mouse::GetLighting), Wire::bytes(Wire::Empty{}));
    if (r.ok) {
        const auto answer = Wire::fields<Wire::Lighting>(r.answer);
        effect = answer.effect;
        option1 = answer.option1;
        option2 = answer.option2;
    }
    return r.ok;
}

// The buffer is passed to runGet to receive the table; only the ok flag comes back to the caller.
bool Hid_Thread::hid_90H_GetLED8StageColor(uchar type, uchar *src24)
{
    return runGet(Wire::command(Mouse::GetColourTable), Wire::bytes(Wire::GetColourTable{type}), src24).ok;
}

bool Hid_Thread::hid_91H_GetDPISet(uchar &dpiMAXStage, uchar *src8)
{
    // The DPI table answer carries the stage count in its header besides filling the buffer, and
    // that count reaches dpiMAXStage only on success.
    const GetResult r = runGet(Wire::command(Mouse::GetDpiTable), Wire::bytes(Wire::Empty{}), src8);
    if (r.ok)
        dpiMAXStage = Wire::fields<Wire::DpiTableAnswer>(r.answer).stages;
    return r.ok;
}

bool Hid_Thread::hid_92H_GetKeyMatrix(uchar *src64)
{
    return runGet(Wire::command(Mouse::GetButtonTable), Wire::bytes(Wire::GetButtonTable{}), src64).ok;
}

bool Hid_Thread::hid_93H_GetMacroKey(uchar macroId, uchar *src128)
{
    return runGet(Wire::command(Mouse::GetMacro), Wire::bytes(Wire::GetMacro{macroId}), src128).ok;
}

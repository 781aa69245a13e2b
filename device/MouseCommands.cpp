// The mouse's command set. Every mouse set waits for the acknowledgement, and
// every mouse get pre-sets its answer to zeros.
#include "Hid_Thread.h"

namespace {
constexpr char getFailed[] = "cmd Failed";
}

bool Hid_Thread::hid_03H_SetFunctionOption(uchar type, uchar rate, uchar option1, uchar option2)
{
    return startSet("cmd Failed 03", 0x03, {type, rate, option1, option2}, true);
}

bool Hid_Thread::hid_0BH_SetCurrentDPIStage(uchar dpiStage) { return startSet("cmd Failed 0B", 0x0B, {dpiStage}, true); }

bool Hid_Thread::hid_0DH_SetRGBLedEffect(uchar effect, uchar option1, uchar option2)
{
    return startSet("cmd Failed 0D", 0x0D, {effect, option1, option2}, true);
}

bool Hid_Thread::hid_10H_SetLED8StageColor(uchar type, uchar *src24)
{
    return startSet("cmd Failed 10", 0x10, {type, 0x18}, true, src24, 24);
}

bool Hid_Thread::hid_11H_SetDPISet(uchar dpiStage, uchar *src8)
{
    return startSet("cmd Failed 11", 0x11, {dpiStage, 0x08}, true, src8, 8);
}

bool Hid_Thread::hid_12H_SetKeyMatrix(uchar *src64)
{
    return startSet("cmd Failed 12", 0x12, {0x01, 0x40, 0x08}, true, src64, 64);
}

bool Hid_Thread::hid_13H_SetMacroKey(uchar macroId, uchar *src128)
{
    return startSet("cmd Failed 13", 0x13, {macroId, 0x80}, true, src128, 128);
}

bool Hid_Thread::hid_83H_GetFunctionOption(uchar &type, uchar &option1, uchar &option2)
{
    const GetResult r = runGet(getFailed, 0x83, {}, Report{});
    if (r.ok) {
        type = r.answer[2];
        option1 = r.answer[4];
        option2 = r.answer[5];
    }
    return r.ok;
}

bool Hid_Thread::hid_8BH_GetCurrentDPIStage(uchar &dpiStage)
{
    const GetResult r = runGet(getFailed, 0x8B, {}, Report{});
    if (r.ok)
        dpiStage = r.answer[2];
    return r.ok;
}

bool Hid_Thread::hid_8DH_GetRGBLedEffect(uchar &effect, uchar &option1, uchar &option2)
{
    const GetResult r = runGet(getFailed, 0x8D, {}, Report{});
    if (r.ok) {
        effect = r.answer[2];
        option1 = r.answer[3];
        option2 = r.answer[4];
    }
    return r.ok;
}

bool Hid_Thread::hid_90H_GetLED8StageColor(uchar type, uchar *src24)
{
    return runGet(getFailed, 0x90, {type}, Report{}, src24, 24).ok;
}

bool Hid_Thread::hid_91H_GetDPISet(uchar &dpiMAXStage, uchar *src8)
{
    const GetResult r = runGet(getFailed, 0x91, {}, Report{}, src8, 8);
    if (r.ok)
        dpiMAXStage = r.answer[2];
    return r.ok;
}

bool Hid_Thread::hid_92H_GetKeyMatrix(uchar *src64) { return runGet(getFailed, 0x92, {0x01}, Report{}, src64, 64).ok; }

bool Hid_Thread::hid_93H_GetMacroKey(uchar macroId, uchar *src128)
{
    return runGet(getFailed, 0x93, {macroId}, Report{}, src128, 128).ok;
}

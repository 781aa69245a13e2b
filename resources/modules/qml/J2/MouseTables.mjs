// The mouse's value tables and the conversions between what the pages show
// and the bytes the device takes. Pure data and functions: the pages, the
// command-line tool and the tests all use this one module.

// ---- Sensor page -------------------------------------------------------

const sensorTypes = [
    {
        defaults: [500, 1000, 1500, 2000, 0, 0, 0, 0],
        resetStage: 2,
        bytes: [[250, 0x01], [500, 0x02], [750, 0x03], [1000, 0x04], [1250, 0x05], [1500, 0x06],
                [1750, 0x07], [2000, 0x08], [2500, 0x45], [3000, 0x46], [3500, 0x47], [4000, 0x48]]
    },
    {
        defaults: [1000, 2500, 3500, 7000, 0, 0, 0, 0],
        resetStage: 1,
        bytes: [[500, 0x02], [1000, 0x04], [1750, 0x07], [2000, 0x08], [2500, 0x0a], [3000, 0x0c],
                [3500, 0x0e], [4000, 0x48], [5000, 0x4a], [6000, 0x4c], [7000, 0x4e]]
    },
    {
        defaults: [500, 1000, 1500, 2500, 0, 0, 0, 0],
        resetStage: 2,
        bytes: [[250, 0x02], [500, 0x04], [750, 0x06], [1000, 0x08], [1250, 0x0a], [1500, 0x46],
                [1750, 0x47], [2000, 0x48], [2500, 0x4a], [2750, 0x4b]]
    },
    {
        defaults: [1000, 2000, 4000, 8000, 0, 0, 0, 0],
        resetStage: 1,
        bytes: [[200, 0x01], [500, 0x04], [1000, 0x09], [1500, 0x0e], [2000, 0x13], [2500, 0x18],
                [3000, 0x1d], [3500, 0x22], [4000, 0x27], [4500, 0x2c], [5000, 0x31], [6000, 0x5d],
                [7000, 0x62], [8000, 0x67], [9000, 0x6c], [10000, 0x71]]
    }
];

const unknownSensor = { defaults: [0, 0, 0, 0, 0, 0, 0, 0], resetStage: 1, bytes: [] };

export const stageOff = 0x80;
export const stageCount = 8;
export const pollingLabels = ["125 Hz", "250 Hz", "500 Hz", "1000 Hz"];
export const indicatorResetColors = [255, 0, 0, 0, 0, 255, 0, 255, 0, 255, 0, 255,
                                     255, 255, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0];

function sensor(type) {
    return (type >= 0 && type < sensorTypes.length) ? sensorTypes[type] : unknownSensor;
}

export function defaultStages(type) { return sensor(type).defaults.slice(); }
export function resetStage(type) { return sensor(type).resetStage; }

// The values a stage can take, led by 0 (the stage is off).
export function dpiChoices(type) {
    const t = sensor(type);
    return t.bytes.length === 0 ? [] : [0].concat(t.bytes.map(pair => pair[0]));
}

export function dpiToByte(type, dpi) {
    const pair = sensor(type).bytes.find(p => p[0] === dpi);
    return pair === undefined ? stageOff : pair[1];
}

// Bit 7 turns a stage off; bit 6 doubles the value of the low six bits.
export function byteToDpi(type, value) {
    value = Number(value) & 0xff;
    if (value & 0x80)
        return 0;
    const m = value & 0x3f;
    let dpi;
    if (type === 0 || type === 1)
        dpi = m * 250;
    else if (type === 2)
        dpi = m * 125;
    else if (type === 3)
        dpi = (m + 1) * 100;
    else
        return 0;
    return (value & 0x40) ? dpi * 2 : dpi;
}

export function stagesToBytes(type, stages) { return stages.map(dpi => dpiToByte(type, dpi)); }
// Always eight stages; a missing byte reads as an off stage.
export function bytesToStages(type, bytes) {
    const stages = [];
    for (let i = 0; i < stageCount; ++i)
        stages.push(i < bytes.length ? byteToDpi(type, bytes[i]) : 0);
    return stages;
}

// One-based position of the lowest set bit, 0 for none.
export function lowbit(value) {
    for (let bit = 0; bit < 32; ++bit)
        if (value & (1 << bit))
            return bit + 1;
    return 0;
}

export function pollingChoiceFromRate(rate) { return Math.min(Math.max(4 - lowbit(rate), 0), 3); }
export function rateFromPollingChoice(choice) { return 1 << (3 - choice); }
export function stageChoiceFromStage(stage) { return Math.min(Math.max(Number(stage) - 1, 0), 7); }

// ---- Lighting page -----------------------------------------------------

// speed: the device's speed range for the effect (the slowest value first
// on screen is the largest), or null when the effect has no speed.
export const effects = [
    { number: 1, label: 13, word: "static", speed: null, brightness: true, colors: true },
    { number: 2, label: 88, word: "twinkling", speed: null, brightness: true, colors: false },
    { number: 3, label: 14, word: "breathing", speed: [1, 10], brightness: false, colors: true },
    { number: 4, label: 20, word: "neon", speed: [1, 10], brightness: false, colors: false },
    { number: 5, label: 15, word: "wave", speed: [1, 10], brightness: true, colors: false },
    { number: 6, label: 89, word: "gliding", speed: null, brightness: false, colors: false },
    { number: 7, label: 90, word: "finger-moving", speed: null, brightness: true, colors: false },
    { number: 8, label: 91, word: "vertical-flipping", speed: [10, 20], brightness: true, colors: false },
    { number: 9, label: 92, word: "yo-yo", speed: [5, 15], brightness: true, colors: true },
    { number: 10, label: 24, word: "spotlight", speed: [20, 30], brightness: true, colors: true }
];

export const lightingReset = { power: true, effect: 5, brightness: 7, speed: 4 };
export const colorResetTable = indicatorResetColors;

function effectEntry(effect) { return effects.find(e => e.number === effect); }

function clampStep(step) { return Math.min(Math.max(step, 0), 7); }

export function brightnessStepFromOption(option1) { return Math.round(Math.max(option1 - 10, 0) / 35); }
export function optionFromBrightnessStep(step) { return step === 0 ? 0 : 10 + 35 * step; }

// The device values of the first three speed effects count from 1 over nine
// steps; the others span ten values above their base.
export function speedStepFromOption(effect, option2) {
    const entry = effectEntry(effect);
    if (!entry || !entry.speed)
        return 0;
    const top = entry.speed[1];
    const span = entry.speed[1] - entry.speed[0];
    return clampStep(Math.round((top - option2) * 7 / span));
}

export function optionFromSpeedStep(effect, step) {
    const entry = effectEntry(effect);
    if (!entry || !entry.speed)
        return 0;
    const span = entry.speed[1] - entry.speed[0];
    return entry.speed[0] + Math.round((7 - step) * span / 7);
}

// What the page shows for a stored [effect, option1, option2].
export function lightingFromDevice(effect, option1, option2) {
    return {
        power: effect !== 0,
        effectIndex: effect - 1,
        brightness: brightnessStepFromOption(option1),
        speed: speedStepFromOption(effect, option2)
    };
}

// The three values sent for the page's choices.
export function lightingToDevice(power, effect, brightnessStep, speedStep) {
    if (!power)
        return [0, 0, 0];
    const entry = effectEntry(effect);
    const option1 = entry && entry.brightness ? optionFromBrightnessStep(brightnessStep) : 0;
    const option2 = entry && entry.speed ? optionFromSpeedStep(effect, speedStep) : 0;
    return [effect, option1, option2];
}

// ---- Button assignment page -------------------------------------------

export const actionType = {
    key: 0x00, mouse: 0x01, media: 0x03, wheel: 0x04, entry8: 0x05, dpiSwitch: 0x07,
    macro: 0x09, fire: 0x0a, led: 0x0b
};

// The action menu, in order, with its string-table labels.
export const actionMenu = [
    { word: "key", label: 46 }, { word: "mouse", label: 47 }, { word: "media", label: 48 },
    { word: "combo", label: 49 }, { word: "macro", label: 50 }, { word: "fire", label: 93 },
    { word: "led-toggle", label: 111 }
];
export const menuKeyboard = 0;
export const menuMouse = 1;
export const menuMedia = 2;
export const menuCombo = 3;
export const menuMacro = 4;
export const menuFire = 5;
export const menuLed = 6;

export const mouseMenu = [
    { word: "left", label: 51, code: [0x01, 0, 0xf0, 0] },
    { word: "right", label: 52, code: [0x01, 0, 0xf1, 0] },
    { word: "middle", label: 53, code: [0x01, 0, 0xf2, 0] },
    { word: "b4", label: 54, code: [0x01, 0, 0xf3, 0] },
    { word: "b5", label: 55, code: [0x01, 0, 0xf4, 0] },
    { word: "triple-click", label: 94, code: [0x0a, 0xf0, 0x21, 0x03] },
    { word: "dpi-switch", label: 95, code: [0x07, 0, 3, 0] },
    { word: "scroll-up", label: 109, code: [0x04, 0, 1, 0] },
    { word: "scroll-down", label: 110, code: [0x04, 0, 2, 0] }
];

// Consumer-page usages: keyCode2 is the low byte, keyCode3 the high byte.
export const mediaMenu = [
    { word: "next-track", label: 56, usage: 0x00b5 },
    { word: "previous-track", label: 57, usage: 0x00b6 },
    { word: "stop", label: 58, usage: 0x00b7 },
    { word: "play-pause", label: 59, usage: 0x00cd },
    { word: "mute", label: 60, usage: 0x00e2 },
    { word: "volume-up", label: 61, usage: 0x00e9 },
    { word: "volume-down", label: 62, usage: 0x00ea },
    { word: "media-select", label: 63, usage: 0x0183 },
    { word: "mail", label: 64, usage: 0x018a },
    { word: "calculator", label: 65, usage: 0x0192 },
    { word: "my-computer", label: 66, usage: 0x0194 },
    { word: "www-search", label: 67, usage: 0x0221 },
    { word: "www-home", label: 68, usage: 0x0223 },
    { word: "www-back", label: 69, usage: 0x0224 },
    { word: "www-forward", label: 70, usage: 0x0225 },
    { word: "www-stop", label: 71, usage: 0x0226 },
    { word: "www-refresh", label: 72, usage: 0x0227 },
    { word: "www-favorites", label: 73, usage: 0x022a }
];

// Modifier choices 1..8 of a combination; choice k is bit k - 1.
export const modifierNames = ["L Ctrl", "L Shift", "L Alt", "L GUI", "R Ctrl", "R Shift", "R Alt", "R GUI"];

// Sources of a fire key besides keyboard keys.
export const fireMouseSources = [0xf0, 0xf1, 0xf2, 0xf3, 0xf4];
export const fireDefaultShots = 10;
export const fireDefaultSpeed = 7;

export const playModes = ["normal", "repeat", "while-held"];

// The buttons the page offers and the matrix entries they stand for;
// entries 7 to 13 are never offered and keep their codes.
export const buttonLabels = ["KEY １", "KEY ２", "KEY ３", "KEY ４", "KEY ５", "KEY ６", "KEY ７", "KEY ８", "KEY ９"];
export const buttonEntries = [0, 1, 2, 3, 4, 5, 6, 14, 15];
export const firstShownButton = 3;

export const matrixEntries = 16;
export const macroSlots = 12;

export const resetCodes = [
    [0x01, 0, 0xf0, 0], [0x01, 0, 0xf1, 0], [0x01, 0, 0xf2, 0], [0x01, 0, 0xf4, 0],
    [0x01, 0, 0xf3, 0], [0x07, 0, 3, 0], [0x0b, 0, 0, 0], [0x07, 0, 3, 0],
    [0x05, 0, 3, 0], [0x03, 0, 0x8a, 1], [0x03, 0, 0x23, 2], [0x03, 0, 0x94, 1],
    [0, 0, 0, 0], [0, 0, 0, 0], [0x04, 0, 1, 0], [0x04, 0, 2, 0]
];

function sameCode(a, b) { return a[0] === b[0] && a[1] === b[1] && a[2] === b[2] && a[3] === b[3]; }

export function fireInterval(speedStep) { return (7 - speedStep) * 35 + 10; }
export function fireSpeedStep(interval) { return 7 - Math.round((Math.max(interval, 10) - 10) / 35); }

export function keyCode(usage) { return [actionType.key, 0, usage, 0]; }
export function comboCode(modifierChoice, key2, key3) {
    return [actionType.key, modifierChoice === 0 ? 0 : 1 << (modifierChoice - 1), key2, key3];
}
export function mediaCode(entry) { const u = mediaMenu[entry].usage; return [actionType.media, 0, u & 0xff, u >> 8]; }
export function fireCode(source, speedStep, shots) { return [actionType.fire, source, fireInterval(speedStep), shots]; }
export function macroCode(playMode, slot) { return [actionType.macro, playMode, slot + 1, 0]; }
export function ledCode() { return [actionType.led, 0, 0, 0]; }

// How the menus show a stored code. action is an index of actionMenu or -1.
export function menusForCode(code) {
    const c = code.map(Number);
    const shown = { action: -1 };
    switch (c[0]) {
    case actionType.key:
        if (c[1] === 0 && c[2] !== 0 && c[3] === 0)
            return { action: menuKeyboard, key: c[2] };
        return { action: menuCombo, modifier: lowbit(c[1]), key: c[2], key2: c[3] };
    // A button or wheel code is known by its third byte alone.
    case actionType.mouse:
    case actionType.wheel: {
        const entry = mouseMenu.findIndex(m => m.code[0] === c[0] && m.code[2] === c[2]);
        return entry < 0 ? shown : { action: menuMouse, mouse: entry };
    }
    case actionType.media:
        if (c[1] !== 0)
            return shown;
        return { action: menuMedia, media: mediaMenu.findIndex(m => m.usage === (c[2] | (c[3] << 8))) };
    case actionType.dpiSwitch: {
        const entry = mouseMenu.findIndex(m => sameCode(m.code, c));
        return entry < 0 ? shown : { action: menuMouse, mouse: entry };
    }
    case actionType.fire:
        if (sameCode(c, mouseMenu[5].code))
            return { action: menuMouse, mouse: 5 };
        return {
            action: menuFire,
            source: c[1],
            mouseSource: fireMouseSources.indexOf(c[1]),
            speed: fireSpeedStep(c[2]),
            shots: c[3]
        };
    case actionType.macro:
        return { action: menuMacro, playMode: c[1], slot: c[2] - 1 };
    case actionType.led:
        return (c[1] === 0 && c[2] === 0 && c[3] === 0) ? { action: menuLed } : shown;
    default:
        return shown;
    }
}

// The sixteen codes as the 64 numbers of the key matrix.
export function flattenCodes(codes) {
    const matrix = [];
    for (const code of codes)
        for (let i = 0; i < 4; ++i)
            matrix.push(Number(code[i]) & 0xff);
    return matrix;
}

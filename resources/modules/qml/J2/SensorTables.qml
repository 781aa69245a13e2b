import QtQuick

// The mouse's sensor types and the sensor page's number mappings. A stage's
// DPI travels as one byte: bit 7 turns the stage off, bit 6 doubles the
// value of the low six bits, whose unit depends on the sensor type.
QtObject {
    // Per sensor type 0 to 3: the DPI of each offered choice and its byte.
    readonly property var dpiBytes: [
        [[250, 0x01], [500, 0x02], [750, 0x03], [1000, 0x04], [1250, 0x05], [1500, 0x06],
         [1750, 0x07], [2000, 0x08], [2500, 0x45], [3000, 0x46], [3500, 0x47], [4000, 0x48]],
        [[500, 0x02], [1000, 0x04], [1750, 0x07], [2000, 0x08], [2500, 0x0a], [3000, 0x0c],
         [3500, 0x0e], [4000, 0x48], [5000, 0x4a], [6000, 0x4c], [7000, 0x4e]],
        [[250, 0x02], [500, 0x04], [750, 0x06], [1000, 0x08], [1250, 0x0a], [1500, 0x46],
         [1750, 0x47], [2000, 0x48], [2500, 0x4a], [2750, 0x4b]],
        [[200, 0x01], [500, 0x04], [1000, 0x09], [1500, 0x0e], [2000, 0x13], [2500, 0x18],
         [3000, 0x1d], [3500, 0x22], [4000, 0x27], [4500, 0x2c], [5000, 0x31], [6000, 0x5d],
         [7000, 0x62], [8000, 0x67], [9000, 0x6c], [10000, 0x71]]
    ]
    readonly property var defaultDpi: [
        [500, 1000, 1500, 2000, 0, 0, 0, 0],
        [1000, 2500, 3500, 7000, 0, 0, 0, 0],
        [500, 1000, 1500, 2500, 0, 0, 0, 0],
        [1000, 2000, 4000, 8000, 0, 0, 0, 0]
    ]
    // One-based stage that a reset selects; every type lands on 1000 DPI.
    readonly property var resetStage: [2, 1, 2, 1]
    readonly property var resetColors: [
        [255, 0, 0], [0, 0, 255], [0, 255, 0], [255, 0, 255],
        [255, 255, 0], [0, 255, 255], [255, 255, 255], [0, 0, 0]
    ]
    readonly property var pollingLabels: ["125 Hz", "250 Hz", "500 Hz", "1000 Hz"]
    readonly property int stageOff: 0x80

    function knownType(sensorType) {
        return sensorType >= 0 && sensorType < dpiBytes.length
    }

    // The choices a stage's menu offers; 0 turns the stage off.
    function choices(sensorType) {
        if (!knownType(sensorType))
            return []
        const offered = [0]
        for (const entry of dpiBytes[sensorType])
            offered.push(entry[0])
        return offered
    }

    function resetColorList() {
        const list24 = []
        for (const rgb of resetColors)
            list24.push(rgb[0], rgb[1], rgb[2])
        return list24
    }

    function defaultStages(sensorType) {
        return knownType(sensorType) ? defaultDpi[sensorType].slice() : [0, 0, 0, 0, 0, 0, 0, 0]
    }

    function resetStageChoice(sensorType) {
        return (knownType(sensorType) ? resetStage[sensorType] : 1) - 1
    }

    function dpiToByte(sensorType, dpi) {
        if (!knownType(sensorType))
            return stageOff
        const entry = dpiBytes[sensorType].find(pair => pair[0] === dpi)
        return entry === undefined ? stageOff : entry[1]
    }

    function byteToDpi(sensorType, value) {
        const bits = Number(value) & 0xff
        if (bits & 0x80)
            return 0
        const m = bits & 0x3f
        let dpi = 0
        switch (sensorType) {
        case 0:
        case 1:
            dpi = m * 250
            break
        case 2:
            dpi = m * 125
            break
        case 3:
            dpi = (m + 1) * 100
            break
        default:
            return 0
        }
        return bits & 0x40 ? dpi * 2 : dpi
    }

    function stagesToBytes(sensorType, stages) {
        return stages.map(dpi => dpiToByte(sensorType, dpi))
    }

    // A missing byte reads as an off stage.
    function bytesToStages(sensorType, bytes) {
        const stages = []
        for (let i = 0; i < 8; ++i)
            stages.push(i < bytes.length ? byteToDpi(sensorType, bytes[i]) : 0)
        return stages
    }

    // One-based position of the lowest set bit, 0 for none.
    function lowbit(value) {
        let bits = Number(value) & 0xff
        if (bits === 0)
            return 0
        let position = 1
        while ((bits & 1) === 0) {
            bits >>= 1
            ++position
        }
        return position
    }

    function pollingChoice(rate) {
        return Math.min(Math.max(4 - lowbit(rate), 0), 3)
    }

    function reportRate(choice) {
        return 1 << (3 - choice)
    }

    function stageChoice(stage) {
        return Math.min(Math.max(Number(stage) - 1, 0), 7)
    }
}

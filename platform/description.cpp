/*
 * Reads and writes a binary window description: a fixed 93-byte header, then length-prefixed
 * blocks for the window and each control, joined by one-byte structure codes and ended by 0x04.
 * The table kProperties drives both directions: Reader looks up each record's code to learn its
 * value form and the layout field it fills, and Writer walks the same rows in order, asking load
 * for each field and writing only the values present. Names and texts are stored in code page 932
 * and converted through iconv. Reader throws DescriptionError with the byte offset of the first
 * fault; Writer checks the layout first and throws std::invalid_argument for anything the format
 * cannot hold. loadFormLayout reads a descriptor's stored bytes and checks that its identifier
 * matches.
 */
#include "platform/description.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/program.h"

namespace platform {
namespace {

// The first two bytes of every description; readHeader rejects any other pair and Writer emits
// these first.
constexpr std::array<std::uint8_t, 2> kSignature{0xFF, 0xCC};
constexpr std::uint16_t kHeaderLength = 49;  // offsets 4 to 52
// Reserved bytes after the three identifiers, offsets 53 to 88; Writer emits zeros and the reader
// skips them without looking at their values.
constexpr std::size_t kZeroBytes = 36;
// Offset of the 32-bit count of bytes from here to the end: 2 signature bytes, 2 length bytes, 49
// header bytes and 36 reserved bytes put it at 89, and the first block follows its four bytes at
// 93.
constexpr std::size_t kRemainingLengthOffset = 89;
constexpr std::size_t kFirstBlockOffset = 93;
constexpr std::size_t kShortestBlock = 10;  // length, number, empty name, class, closing byte
// Last byte of every block; readBlock checks it before reading the block's contents so that take
// can stop at it.
constexpr std::uint8_t kClosingByte = 0xFF;
// The four bytes that open every picture record after its 32-bit record length; readPicture
// compares them byte for byte.
constexpr std::array<std::uint8_t, 4> kPictureStream{0x6C, 0x74, 0x00, 0x00};
constexpr std::uint32_t kPictureHeader = 8;  // stream signature and data length
// The only font stream version readFont accepts and writeFont writes.
constexpr std::uint8_t kFontVersion = 1;
// Bits of the font flags byte; flags 0x06, for example, read as italic and underlined. Other bits
// are ignored on reading and written as zero.
constexpr std::uint8_t kItalic = 0x02;
constexpr std::uint8_t kUnderline = 0x04;
constexpr std::uint8_t kStrikethrough = 0x08;

// Structure codes between the blocks.
constexpr std::uint8_t kOpenList = 0x01;
// Follows a block when the next block is a menu; the first time, 0x05 comes right after it and
// opens the menu level.
constexpr std::uint8_t kMenuFollows = 0x02;
// Follows a block when no menu comes next; inside the menu level a second 0x03 closes the level.
constexpr std::uint8_t kClose = 0x03;
// The description's last byte, after the window's list.
constexpr std::uint8_t kEnd = 0x04;
constexpr std::uint8_t kOpenMenuLevel = 0x05;

// How a record's value is laid out after its code; readValue and writeValue switch on it, and all
// its integers are little-endian.
enum class ValueForm : std::uint8_t {
    Byte,
    Int16,
    Int32,
    Colour,
    Text,
    ShortRect,  // left, top, width, height, 16 bits each
    LongRect,   // the same, 32 bits each
    Picture,
    Font,
};

// The layout settings that records carry. Position is a whole rectangle: a control's place
// and size, or the window's client area offset and size; Left and Top are a timer's two
// records of its own.
enum class Field : std::uint8_t {
    Caption,
    BackColour,
    ForeColour,
    Position,
    Left,
    Top,
    TabIndex,
    Interval,
    Picture,
    Font,
    FormSetting19,
    FormSetting23,
    FormSetting24,
    FormSetting46,
    LabelSetting14,
    MenuFlag07,
};

// One record a class may carry: its one-byte code within that class, the layout of its value and
// the layout field it fills. Codes repeat across classes, so a row is found by class and code
// together.
struct PropertyRow {
    ControlKind kind;
    std::uint8_t code;
    ValueForm form;
    Field field;
};

// Every record a reader understands and a writer writes, grouped by class, codes ascending.
constexpr std::array<PropertyRow, 24> kProperties{{
    {ControlKind::Form, 0x01, ValueForm::Text, Field::Caption},
    {ControlKind::Form, 0x03, ValueForm::Colour, Field::BackColour},
    {ControlKind::Form, 0x19, ValueForm::Text, Field::FormSetting19},
    {ControlKind::Form, 0x21, ValueForm::Picture, Field::Picture},
    {ControlKind::Form, 0x23, ValueForm::Int32, Field::FormSetting23},
    {ControlKind::Form, 0x24, ValueForm::Text, Field::FormSetting24},
    {ControlKind::Form, 0x35, ValueForm::LongRect, Field::Position},
    {ControlKind::Form, 0x46, ValueForm::Byte, Field::FormSetting46},
    {ControlKind::EditBox, 0x04, ValueForm::ShortRect, Field::Position},
    {ControlKind::EditBox, 0x12, ValueForm::Int16, Field::TabIndex},
    {ControlKind::Timer, 0x03, ValueForm::Int32, Field::Interval},
    {ControlKind::Timer, 0x07, ValueForm::Int32, Field::Left},
    {ControlKind::Timer, 0x08, ValueForm::Int32, Field::Top},
    {ControlKind::Picture, 0x02, ValueForm::Picture, Field::Picture},
    {ControlKind::Picture, 0x03, ValueForm::ShortRect, Field::Position},
    {ControlKind::Label, 0x01, ValueForm::Text, Field::Caption},
    {ControlKind::Label, 0x03, ValueForm::Colour, Field::BackColour},
    {ControlKind::Label, 0x04, ValueForm::Colour, Field::ForeColour},
    {ControlKind::Label, 0x05, ValueForm::ShortRect, Field::Position},
    {ControlKind::Label, 0x12, ValueForm::Int16, Field::TabIndex},
    {ControlKind::Label, 0x14, ValueForm::Byte, Field::LabelSetting14},
    {ControlKind::Label, 0x25, ValueForm::Font, Field::Font},
    {ControlKind::Menu, 0x03, ValueForm::Text, Field::Caption},
    {ControlKind::Menu, 0x07, ValueForm::Byte, Field::MenuFlag07},
}};

// Compares only neighbouring rows of one class, so the check covers the table only while each
// class's rows stay together, as they do here.
constexpr bool codesAscend() {
    for (std::size_t i = 1; i < kProperties.size(); ++i) {
        const PropertyRow& before = kProperties[i - 1];
        if (before.kind == kProperties[i].kind && before.code >= kProperties[i].code)
            return false;
    }
    return true;
}
// Readers reject records whose codes do not ascend, and writeBlock emits rows in table order, so
// an out-of-order row would make written descriptions unreadable.
static_assert(codesAscend(), "a writer must emit each class's records in ascending code order");

// The classes readClass accepts; it matches a block's class byte against each kind's underlying
// value.
constexpr std::array<ControlKind, 6> kKinds{ControlKind::Label, ControlKind::EditBox,
                                            ControlKind::Timer, ControlKind::Form,
                                            ControlKind::Menu,  ControlKind::Picture};

// Linear search over the table; nullptr for a code the class has no row for, which makes
// readRecords pass over the rest of the block.
const PropertyRow* findRow(ControlKind kind, std::uint8_t code) {
    for (const PropertyRow& row : kProperties) {
        if (row.kind == kind && row.code == code)
            return &row;
    }
    return nullptr;
}

// Whether any of the class's rows fills field; checkStored uses it to refuse settings a class
// could not write.
bool stores(ControlKind kind, Field field) {
    return std::ranges::any_of(kProperties, [&](const PropertyRow& row) {
        return row.kind == kind && row.field == field;
    });
}

// Class names with their article, for error messages; a value outside the six kinds reads as a
// control.
std::string_view className(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "a label";
        case ControlKind::EditBox:
            return "an edit box";
        case ControlKind::Timer:
            return "a timer";
        case ControlKind::Form:
            return "a window";
        case ControlKind::Menu:
            return "a menu";
        case ControlKind::Picture:
            return "a picture";
    }
    return "a control";
}

// Upper-case hexadecimal with a 0x prefix, padded to digits digits: hex(0xCC) gives 0xCC, hex(5)
// gives 0x05.
std::string hex(unsigned value, int digits = 2) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// One record's value; integers and colours as stored, unsigned, in the width of their form.
using Value = std::variant<std::uint32_t, std::u16string, Rect, std::span<const std::uint8_t>,
                           FontDescription>;

// Converts through the unsigned type of the same width first, so a negative value is
// zero-extended, not sign-extended: an int16 of -1 becomes 0xFFFF, not 0xFFFFFFFF, the same number
// the reader builds from the bytes FF FF. An empty optional stays empty, which leaves the record
// out.
template <typename T>
std::optional<Value> unsignedValue(const std::optional<T>& value) {
    if (!value)
        return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<T>>(*value));
}

// An empty picture is no picture.
std::optional<Value> picture(std::span<const std::uint8_t> bytes) {
    if (bytes.empty())
        return std::nullopt;
    return bytes;
}

// The window's value for one field, or nothing when the window has no such field or an optional
// setting is unset; writeBlock calls it for each of the window's rows and writes only what it
// returns.
std::optional<Value> load(const FormLayout& form, Field field) {
    switch (field) {
        case Field::Caption:
            return form.caption;
        case Field::BackColour:
            return form.backColour;
        case Field::Position:
            return form.client;
        case Field::Picture:
            return picture(form.picture);
        case Field::FormSetting19:
            return form.setting19;
        case Field::FormSetting23:
            return unsignedValue(form.setting23);
        case Field::FormSetting24:
            return form.setting24;
        case Field::FormSetting46:
            return unsignedValue(form.setting46);
        default:
            return std::nullopt;
    }
}

// Puts a value read from a record into the window; the alternative taken must match the row's
// value form, which readValue guarantees, or std::get throws std::bad_variant_access.
void store(FormLayout& form, Field field, Value&& value) {
    switch (field) {
        case Field::Caption:
            form.caption = std::get<std::u16string>(std::move(value));
            break;
        case Field::BackColour:
            form.backColour = std::get<std::uint32_t>(value);
            break;
        case Field::Position:
            form.client = std::get<Rect>(value);
            break;
        case Field::Picture:
            form.picture = std::get<std::span<const std::uint8_t>>(value);
            break;
        case Field::FormSetting19:
            form.setting19 = std::get<std::u16string>(std::move(value));
            break;
        case Field::FormSetting23:
            form.setting23 = std::get<std::uint32_t>(value);
            break;
        case Field::FormSetting24:
            form.setting24 = std::get<std::u16string>(std::move(value));
            break;
        case Field::FormSetting46:
            // Byte records hold at most 255, so this narrowing keeps the value whole.
            form.setting46 = static_cast<std::uint8_t>(std::get<std::uint32_t>(value));
            break;
        default:
            break;
    }
}

// A control's position is always written where its class stores one; its absence reads as
// zeros.
std::optional<Value> load(const ControlLayout& control, Field field) {
    switch (field) {
        case Field::Caption:
            return control.caption;
        case Field::BackColour:
            return unsignedValue(control.backColour);
        case Field::ForeColour:
            return unsignedValue(control.foreColour);
        case Field::Position:
            return control.rect;
        // Timers store left and top as two Int32 records, keeping the signed coordinate's bits, so
        // -1 is written as 0xFFFFFFFF.
        case Field::Left:
            return static_cast<std::uint32_t>(control.rect.left);
        case Field::Top:
            return static_cast<std::uint32_t>(control.rect.top);
        case Field::TabIndex:
            return unsignedValue(control.tabIndex);
        case Field::Interval:
            return unsignedValue(control.interval);
        case Field::Picture:
            return picture(control.picture);
        case Field::Font:
            return control.font;
        case Field::LabelSetting14:
            return unsignedValue(control.labelSetting14);
        case Field::MenuFlag07:
            return unsignedValue(control.menuFlag07);
        default:
            return std::nullopt;
    }
}

// Reverses load: each number is narrowed back to its field's type, so 16-bit values regain their
// sign (0xFFFF becomes an int16 of -1) and 32-bit ones keep their bits.
void store(ControlLayout& control, Field field, Value&& value) {
    const auto number = [&] { return std::get<std::uint32_t>(value); };
    switch (field) {
        case Field::Caption:
            control.caption = std::get<std::u16string>(std::move(value));
            break;
        case Field::BackColour:
            control.backColour = number();
            break;
        case Field::ForeColour:
            control.foreColour = number();
            break;
        case Field::Position:
            control.rect = std::get<Rect>(value);
            break;
        case Field::Left:
            control.rect.left = static_cast<std::int32_t>(number());
            break;
        case Field::Top:
            control.rect.top = static_cast<std::int32_t>(number());
            break;
        case Field::TabIndex:
            control.tabIndex = static_cast<std::int16_t>(number());
            break;
        case Field::Interval:
            control.interval = static_cast<std::int32_t>(number());
            break;
        case Field::Picture:
            control.picture = std::get<std::span<const std::uint8_t>>(value);
            break;
        case Field::Font:
            control.font = std::get<FontDescription>(std::move(value));
            break;
        case Field::LabelSetting14:
            control.labelSetting14 = static_cast<std::uint8_t>(number());
            break;
        case Field::MenuFlag07:
            control.menuFlag07 = static_cast<std::uint8_t>(number());
            break;
        default:
            break;
    }
}

// One direction of glibc's converter. Code page 932 there is Microsoft's mapping (0x8160 is
// U+FF5E), which is what the description's texts were written in.
class Converter {
public:
    // iconv_open signals failure with (iconv_t)-1, which becomes a std::runtime_error, so a
    // constructed Converter holds an open handle.
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {
        if (handle_ == reinterpret_cast<iconv_t>(std::intptr_t{-1}))
            throw std::runtime_error(std::string("no converter from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(handle_); }
    // Copying is deleted because the destructor closes the handle; a copy would close it a second
    // time.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // The whole of in converted, or nothing when in is not valid in the source encoding or
    // holds a character the target lacks; then failedAt is where in stops converting. maxOut
    // bounds the result's bytes.
    std::optional<std::string> convert(std::string_view in, std::size_t maxOut,
                                       std::size_t& failedAt) {
        // If maxOut is too small iconv stops with the output full and convert returns nothing as
        // well, so callers pass a bound no conversion exceeds.
        std::string out(maxOut, '\0');
        char* inPtr = const_cast<char*>(in.data());  // iconv's signature; it only reads
        std::size_t inLeft = in.size();
        char* outPtr = out.data();
        std::size_t outLeft = out.size();
        // Resets the shift state, so an earlier failed call cannot affect this one.
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        // The second call, with no input, writes any bytes needed to return to the initial shift
        // state; either call returning (size_t)-1 counts as failure.
        if (iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft) == kFailed ||
            iconv(handle_, nullptr, nullptr, &outPtr, &outLeft) == kFailed) {
            // inLeft counts the bytes not consumed, so the difference is where in stops
            // converting: a 10-byte input that fails with 4 left gives 6.
            failedAt = in.size() - inLeft;
            return std::nullopt;
        }
        // outLeft is the unused room, so this keeps exactly the bytes written.
        out.resize(out.size() - outLeft);
        return out;
    }

private:
    static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
    iconv_t handle_;
};

// UTF-16 without a byte order mark, in the machine's own byte order, so converted bytes can be
// copied straight into char16_t units and back.
constexpr const char* kUtf16 = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
constexpr const char* kCodePage = "CP932";

// Views the same bytes as chars for iconv, without copying.
std::string_view asChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// ---- Reading ----

class Reader {
public:
    // The limit starts at the description's end and is narrowed to a block's closing byte while
    // that block is read. Both converters decode from code page 932: names to UTF-8, texts to
    // UTF-16.
    explicit Reader(std::span<const std::uint8_t> bytes)
        : bytes_(bytes),
          limit_(bytes.size()),
          toUtf16_(kUtf16, kCodePage),
          toUtf8_("UTF-8", kCodePage) {}

    // Reads in the order the bytes lie: header, the window's block, then the controls and
    // structure codes; each step continues at pos_ where the last stopped, and any fault throws
    // DescriptionError.
    Description read() {
        Description description;
        description.header = readHeader();
        readWindow(description.form);
        readControls(description.form);
        return description;
    }

private:
    // Never returns, which lets functions such as readClass end after it without a return.
    [[noreturn]] void fail(std::size_t offset, const std::string& problem) const {
        throw DescriptionError(offset, problem);
    }

    // The next n bytes, which must lie before the limit: the description's end, or the
    // closing byte of the block being read.
    std::span<const std::uint8_t> take(std::size_t n, std::string_view what) {
        // Written as a subtraction so a huge n cannot wrap pos_ + n. With limit_ 112 and pos_ 110,
        // a request for 4 bytes fails and names the closing byte at 112.
        if (n > limit_ - pos_) {
            fail(pos_, std::string(what) + " (" + std::to_string(n) + " bytes) runs past " +
                           (limit_ == bytes_.size()
                                ? "the description's end"
                                : "the block's closing byte at offset " + std::to_string(limit_)));
        }
        const std::span<const std::uint8_t> taken = bytes_.subspan(pos_, n);
        pos_ += n;
        return taken;
    }
    std::uint8_t u8(std::string_view what) { return take(1, what)[0]; }
    // Little-endian: bytes 34 12 read as 0x1234.
    std::uint16_t u16(std::string_view what) {
        const auto b = take(2, what);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::uint32_t u32(std::string_view what) {
        const auto b = take(4, what);
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }
    // The identifier's first three fields are little-endian integers and its last eight bytes are
    // taken as they lie, 16 bytes in all.
    Guid guid() {
        Guid g;
        g.data1 = u32("identifier");
        g.data2 = u16("identifier");
        g.data3 = u16("identifier");
        const auto rest = take(8, "identifier");
        std::ranges::copy(rest, g.data4.begin());
        return g;
    }

    // Checks the 93 bytes before the first block. Each failure reports where its item starts: the
    // signature at 0, the header length at 2, the class identifier at 37, the remaining length at
    // 89; the header byte lies at 4, the description identifier at 5 and the interface identifier
    // at 21.
    DescriptionHeader readHeader() {
        const auto signature = take(2, "signature");
        if (!std::ranges::equal(signature, kSignature))
            fail(0,
                 "signature is " + hex(signature[0]) + " " + hex(signature[1]) + ", not 0xFF 0xCC");
        if (const std::uint16_t length = u16("header length"); length != kHeaderLength)
            fail(2, "header length is " + std::to_string(length) + ", not 49");
        DescriptionHeader header;
        header.headerByte = u8("header byte");
        header.description = guid();
        header.formInterface = guid();
        if (const Guid classId = guid(); classId != kWindowClassId)
            fail(37, "class identifier " + toString(classId) + " is not a window's");
        // The reserved bytes are passed over without checking their content.
        take(kZeroBytes, "reserved bytes");
        const std::uint32_t remaining = u32("remaining length");
        // The stored count runs from its own first byte to the end: a 300-byte description must
        // store 211 here.
        if (remaining != bytes_.size() - kRemainingLengthOffset)
            fail(kRemainingLengthOffset,
                 "remaining length " + std::to_string(remaining) + " does not match the " +
                     std::to_string(bytes_.size() - kRemainingLengthOffset) +
                     " bytes from this offset to the end");
        return header;
    }

    // A block's decoded contents before they go into the window or a control: its name in UTF-8,
    // its class, and each record read, as field and value in stored order.
    struct Block {
        std::string name;
        ControlKind kind;
        std::vector<std::pair<Field, Value>> values;
    };

    // A block is a 32-bit length counting itself through the closing byte, then the control
    // number, the name, the class byte, the records and 0xFF. A block at offset 93 with length 20
    // closes at 112; limit_ becomes 112 so no record reads past it, and reading resumes at 113
    // whatever the records consumed.
    Block readBlock(int number) {
        const std::size_t start = pos_;
        const std::uint32_t length = u32("block length");
        // The second test keeps start + length - 1 inside the description, so the closing byte can
        // be checked before anything else in the block.
        if (length < kShortestBlock || length > bytes_.size() - start)
            fail(start, "block length " + std::to_string(length) +
                            (length < kShortestBlock ? " is shorter than any block"
                                                     : " runs past the description's end"));
        const std::size_t closing = start + length - 1;
        if (bytes_[closing] != kClosingByte)
            fail(closing, "block closes with " + hex(bytes_[closing]) + ", not 0xFF");
        limit_ = closing;

        // The window is number 0 and the controls follow as 1, 2, 3 and so on, menus included.
        if (const std::uint8_t stored = u8("control number"); stored != number)
            fail(pos_ - 1, "control number " + std::to_string(stored) + " where " +
                               std::to_string(number) + " comes next");
        Block block;
        block.name = readName();
        block.kind = readClass();
        readRecords(block);
        // Restores the whole description as the limit, for the structure codes and blocks that
        // follow.
        pos_ = closing + 1;
        limit_ = bytes_.size();
        return block;
    }

    // A 16-bit length, that many code page 932 bytes and a zero byte outside the length. Three
    // UTF-8 bytes per stored byte is enough room, since a one-byte character becomes at most three
    // UTF-8 bytes and a two-byte character at most three.
    std::string readName() {
        const auto name = take(u16("name length"), "name");
        if (u8("name end") != 0)
            fail(pos_ - 1, "name is not followed by a zero byte");
        return decode(toUtf8_, name, name.size() * 3, "name");
    }

    ControlKind readClass() {
        const std::uint8_t code = u8("class code");
        for (ControlKind kind : kKinds) {
            if (static_cast<std::uint8_t>(kind) == code)
                return kind;
        }
        fail(pos_ - 1, "unknown class code " + hex(code));
    }

    // Records up to the closing byte. A code whose value form is unknown hides where its
    // value ends, so the rest of the block is passed over and those settings take defaults.
    void readRecords(Block& block) {
        // Starts below any byte so the first code is accepted; after that each code must be
        // greater than the one before, the order writeBlock writes.
        int previous = -1;
        while (pos_ < limit_) {
            // The code is peeked, not taken, so a fault or an unknown code leaves pos_ on it.
            const std::uint8_t code = bytes_[pos_];
            if (code <= previous)
                fail(pos_, "property code " + hex(code) + " does not ascend after " +
                               hex(static_cast<unsigned>(previous)));
            previous = code;
            const PropertyRow* row = findRow(block.kind, code);
            if (!row) {
                // The rest of the block is passed over; readBlock then moves on past the closing
                // byte.
                pos_ = limit_;
                return;
            }
            ++pos_;
            block.values.emplace_back(row->field, readValue(row->form));
        }
    }

    // Integers come back zero-extended to 32 bits whatever their sign; the store functions narrow
    // them to their fields, which restores the sign of 16-bit values.
    Value readValue(ValueForm form) {
        switch (form) {
            case ValueForm::Byte:
                return std::uint32_t{u8("byte value")};
            case ValueForm::Int16:
                return std::uint32_t{u16("16-bit value")};
            case ValueForm::Int32:
            case ValueForm::Colour:
                return u32("32-bit value");
            case ValueForm::Text:
                return readText();
            case ValueForm::ShortRect: {
                // Each coordinate is a signed 16-bit number, so bytes FE FF give -2.
                const auto next = [&] { return std::int32_t{std::int16_t(u16("position"))}; };
                Rect rect;
                rect.left = next();
                rect.top = next();
                rect.width = next();
                rect.height = next();
                return rect;
            }
            case ValueForm::LongRect: {
                // Each coordinate is a 32-bit two's-complement number.
                const auto next = [&] { return static_cast<std::int32_t>(u32("position")); };
                Rect rect;
                rect.left = next();
                rect.top = next();
                rect.width = next();
                rect.height = next();
                return rect;
            }
            case ValueForm::Picture:
                return readPicture();
            case ValueForm::Font:
                return readFont();
        }
        // Reached only for a form outside the listed enumerators.
        fail(pos_, "value form unknown");
    }

    // bytes lie inside the description, just read.
    std::string decode(Converter& converter, std::span<const std::uint8_t> bytes,
                       std::size_t maxOut, std::string_view what) {
        std::size_t failedAt = 0;
        std::optional<std::string> text = converter.convert(asChars(bytes), maxOut, failedAt);
        // The offset is where bytes start within the description plus how far conversion got, so
        // it points at the byte where conversion stopped.
        if (!text)
            fail(static_cast<std::size_t>(bytes.data() - bytes_.data()) + failedAt,
                 std::string(what) + " is not valid code page 932");
        return *std::move(text);
    }
    std::u16string decodeText(std::span<const std::uint8_t> bytes, std::string_view what) {
        // Every stored byte yields at most one UTF-16 unit, so twice the byte count is enough
        // room.
        const std::string utf16 = decode(toUtf16_, bytes, bytes.size() * 2, what);
        // Each unit is two bytes in the machine's order, so the unit count is half the byte count
        // and the bytes are copied straight into the string's storage.
        std::u16string text(utf16.size() / 2, u'\0');
        std::ranges::copy(utf16, reinterpret_cast<char*>(text.data()));
        return text;
    }

    // Same shape as a name: 16-bit length, the bytes, then a zero byte outside the length.
    std::u16string readText() {
        const auto bytes = take(u16("text length"), "text");
        if (u8("text end") != 0)
            fail(pos_ - 1, "text is not followed by a zero byte");
        return decodeText(bytes, "text");
    }

    // A 32-bit record length, the four stream bytes, a 32-bit data length that must equal the
    // record length less 8, then the data; a 1000-byte picture is stored with record length 1008.
    // The returned span views the description's own bytes, so those must outlive the layout that
    // holds it.
    std::span<const std::uint8_t> readPicture() {
        const std::size_t at = pos_;
        const std::uint32_t recordLength = u32("picture record length");
        if (recordLength < kPictureHeader)
            fail(at, "picture record length " + std::to_string(recordLength) +
                         " is shorter than its stream header");
        if (!std::ranges::equal(take(4, "picture stream signature"), kPictureStream))
            fail(pos_ - 4, "picture stream signature is not 6C 74 00 00");
        const std::uint32_t dataLength = u32("picture data length");
        if (dataLength != recordLength - kPictureHeader)
            fail(pos_ - 4, "picture data length " + std::to_string(dataLength) +
                               " does not match its record length " + std::to_string(recordLength));
        return take(dataLength, "picture data");
    }

    // Version byte 1, 16-bit character set, flags byte, 16-bit weight, 32-bit size, then a face
    // name whose length is one byte and which, unlike texts and names, has no zero byte after it.
    FontDescription readFont() {
        if (const std::uint8_t version = u8("font version"); version != kFontVersion)
            fail(pos_ - 1, "font stream version " + std::to_string(version) + ", not 1");
        FontDescription font;
        font.charset = static_cast<std::int16_t>(u16("font character set"));
        const std::uint8_t flags = u8("font flags");
        font.italic = flags & kItalic;
        font.underline = flags & kUnderline;
        font.strikethrough = flags & kStrikethrough;
        font.weight = static_cast<std::int16_t>(u16("font weight"));
        font.sizeTenThousandths = static_cast<std::int32_t>(u32("font size"));
        font.faceName = decodeText(take(u8("face name length"), "face name"), "face name");
        return font;
    }

    // The first block, number 0, must be the window's; its offset is always 93, after the header.
    // Its records fill the form's settings.
    void readWindow(FormLayout& form) {
        Block block = readBlock(0);
        if (block.kind != ControlKind::Form)
            fail(kFirstBlockOffset,
                 "the first block is " + std::string(className(block.kind)) + ", not the window");
        form.name = std::move(block.name);
        for (auto& [field, value] : block.values)
            store(form, field, std::move(value));
    }

    // menu tells whether the structure codes announced a menu; the block's class must agree both
    // ways, and a second window is refused.
    ControlLayout readControl(int number, bool menu) {
        const std::size_t start = pos_;
        Block block = readBlock(number);
        if (block.kind == ControlKind::Form)
            fail(start, "a window stands among the window's controls");
        if ((block.kind == ControlKind::Menu) != menu)
            fail(start, menu ? "a structure code announced a menu, but the block is " +
                                   std::string(className(block.kind))
                             : "a menu stands where no structure code announced one");
        ControlLayout control;
        control.name = std::move(block.name);
        control.kind = block.kind;
        for (auto& [field, value] : block.values)
            store(control, field, std::move(value));
        return control;
    }

    // Takes one byte and fails at that byte's offset if it is not expected; meaning names the
    // code's role for the message.
    void expectCode(std::uint8_t expected, std::string_view meaning) {
        if (const std::uint8_t code = u8("structure code"); code != expected)
            fail(pos_ - 1, "structure code " + hex(code) + " where " + hex(expected) + " (" +
                               std::string(meaning) + ") belongs");
    }

    // The window's list holds the controls; after them one menu level may open, whose first
    // block heads a drop-down and whose further blocks are that drop-down's items. These are
    // the only shapes the codes are defined for, so nothing may follow the menu level.
    void readControls(FormLayout& form) {
        expectCode(kOpenList, "opens the window's list");
        struct Open {
            bool menuLevel;
            std::optional<std::string> head;  // a menu level's drop-down, once read
        };
        // A stack of open lists, starting with the window's. A menu level's head is the first menu
        // read in it; every later menu in that level records the head's name as its parent.
        std::vector<Open> open{{false, {}}};
        bool menuNext = false;
        int number = 0;
        // The loop ends when only the final 0x04 is left, but never right after a 0x02, which
        // always promises another block.
        while (menuNext || pos_ + 1 != bytes_.size()) {
            // Numbers run on across the whole list, menus included, each one more than the last.
            ControlLayout control = readControl(++number, menuNext);
            Open& level = open.back();
            if (level.menuLevel && level.head)
                control.parentMenu = *level.head;
            else if (level.menuLevel)
                level.head = control.name;
            form.controls.push_back(std::move(control));

            // For a label followed by menus File and Open, the bytes after the window's block are
            // 01, label, 02 05, File, 02, Open, 03 03, 04: the 02 after the label also opens the
            // menu level, the 02 after File stays in it, and the final 03 03 closes it.
            const std::uint8_t code = u8("structure code");
            if (code == kMenuFollows) {
                menuNext = true;
                if (!level.menuLevel) {
                    expectCode(kOpenMenuLevel, "opens a menu level");
                    open.push_back({true, {}});
                }
            } else if (code == kClose) {
                menuNext = false;
                if (level.menuLevel) {
                    expectCode(kClose, "closes the menu level");
                    open.pop_back();
                    // Only the closing 0x04 may follow, so nothing comes after the menu level.
                    if (pos_ + 1 != bytes_.size())
                        fail(pos_, "more follows the menu level than the closing 0x04");
                }
            } else {
                fail(pos_ - 1, "structure code " + hex(code) + " after a block, not 0x02 or 0x03");
            }
        }
        // Also reached with no controls at all, where 0x01 is followed directly by 0x04.
        expectCode(kEnd, "ends the description");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::size_t limit_;
    Converter toUtf16_;
    Converter toUtf8_;
};

// ---- Writing ----

class Writer {
public:
    // The reverse converters: UTF-16 texts and UTF-8 names to code page 932.
    Writer() : fromUtf16_(kCodePage, kUtf16), fromUtf8_(kCodePage, "UTF-8") {}

    // Checks the menus before writing anything, then writes the header, the window's block, 0x01
    // and each control's block with the structure codes after it, and finally 0x04. The remaining
    // length is written as zero and patched last, once the size is known.
    std::vector<std::uint8_t> write(const DescriptionHeader& header, const FormLayout& form) {
        const std::size_t heads = checkMenus(form);
        out_.insert(out_.end(), kSignature.begin(), kSignature.end());
        u16(kHeaderLength);
        u8(header.headerByte);
        guid(header.description);
        guid(header.formInterface);
        guid(kWindowClassId);
        // The 36 reserved bytes, zero-filled by resize.
        out_.resize(out_.size() + kZeroBytes);
        u32(0);  // the remaining length, known at the end
        writeBlock(0, form.name, ControlKind::Form, [&](Field field) { return load(form, field); });
        u8(kOpenList);
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const ControlLayout& control = form.controls[i];
            // Each control is checked against its class's rows before its block is written, so a
            // setting that would be left out throws instead.
            checkStored(control);
            writeBlock(i + 1, control.name, control.kind,
                       [&](Field field) { return load(control, field); });
            // The codes after each block announce whether a menu comes next; the first menu also
            // gets 0x05, opening the menu level. With label, File, Open and heads 1: 02 05 after
            // the label, 02 after File, 03 after Open.
            if (i + 1 < form.controls.size() && form.controls[i + 1].kind == ControlKind::Menu) {
                u8(kMenuFollows);
                if (i + 1 == heads)
                    u8(kOpenMenuLevel);
            } else {
                u8(kClose);
            }
        }
        // A second 0x03 closes the menu level when there were menus, which the reader's check
        // expects.
        if (heads < form.controls.size())
            u8(kClose);
        u8(kEnd);
        // Counts from offset 89 to the end, the same span readHeader checks.
        patch32(kRemainingLengthOffset, out_.size() - kRemainingLengthOffset);
        return std::move(out_);
    }

private:
    // The index of the menu that heads the drop-down, or the number of controls when there
    // are no menus.
    static std::size_t checkMenus(const FormLayout& form) {
        const auto& controls = form.controls;
        const auto isMenu = [](const ControlLayout& c) { return c.kind == ControlKind::Menu; };
        const auto first = std::ranges::find_if(controls, isMenu);
        const std::size_t heads = static_cast<std::size_t>(first - controls.begin());
        // Example: label, File, Open with Open's parentMenu File gives heads 1 and passes; Open
        // without that parent, or a label after File, throws.
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const ControlLayout& c = controls[i];
            const bool item = i > heads;
            if (c.kind == ControlKind::Form)
                throw std::invalid_argument(c.name + ": a window cannot be a control");
            if (i > heads && !isMenu(c))
                throw std::invalid_argument(c.name + ": only menus may follow the menus");
            // The head must have no parent and every later menu must name the head, so the menus
            // form one drop-down.
            if (isMenu(c) && (item ? c.parentMenu != controls[heads].name : !c.parentMenu.empty()))
                throw std::invalid_argument(c.name + ": menus must be one drop-down and its items");
            if (!isMenu(c) && !c.parentMenu.empty())
                throw std::invalid_argument(c.name + ": only menus have a parent menu");
        }
        // heads is 0 only when the first control is a menu; the reader takes the first control
        // without a preceding 0x02, so it could not be a menu.
        if (heads == 0 && !controls.empty())
            throw std::invalid_argument("the menus must follow at least one other control");
        // Control numbers are one byte and start at 1, so 255 controls is the most.
        if (controls.size() > std::numeric_limits<std::uint8_t>::max())
            throw std::invalid_argument("more controls than their 8-bit numbers can count");
        return heads;
    }

    // Refuses any setting the class has no row for, since writeBlock would leave it out. A timer
    // stores only left and top, so a timer with width 10 throws; a menu stores no position at all,
    // so any non-zero rectangle member throws.
    static void checkStored(const ControlLayout& c) {
        for (Field field : {Field::Caption, Field::BackColour, Field::ForeColour, Field::TabIndex,
                            Field::Interval, Field::Picture, Field::Font, Field::LabelSetting14,
                            Field::MenuFlag07}) {
            if (!stores(c.kind, field) && load(c, field))
                throw std::invalid_argument(c.name + ": " + std::string(className(c.kind)) +
                                            " stores no such setting");
        }
        const bool leftTop = stores(c.kind, Field::Position) || stores(c.kind, Field::Left);
        if (!stores(c.kind, Field::Position) &&
            (c.rect.width != 0 || c.rect.height != 0 ||
             (!leftTop && (c.rect.left != 0 || c.rect.top != 0))))
            throw std::invalid_argument(c.name + ": " + std::string(className(c.kind)) +
                                        " stores no such position or size");
    }

    // Writes a block in the layout readBlock expects, asking load for each of the class's rows in
    // table order, which ascends by code. The length is written as zero and patched at the end to
    // count from its own first byte through the closing 0xFF.
    template <typename Load>
    void writeBlock(std::size_t number, const std::string& name, ControlKind kind, Load load) {
        const std::size_t start = out_.size();
        u32(0);  // the block length, known at its end
        // Fits because checkMenus caps the controls at 255.
        u8(static_cast<std::uint8_t>(number));
        // A UTF-8 name never needs more code page 932 bytes than it has bytes.
        const std::string stored = encode(fromUtf8_, name, name.size(), "name", name);
        u16(checked<std::uint16_t>(stored.size(), name + ": name"));
        bytes(stored);
        u8(0);
        u8(static_cast<std::uint8_t>(kind));
        for (const PropertyRow& row : kProperties) {
            if (row.kind != kind)
                continue;
            // Unset optional settings and empty pictures give no value, so their records are left
            // out and a reader keeps its defaults.
            if (std::optional<Value> value = load(row.field)) {
                u8(row.code);
                writeValue(row.form, *value, name);
            }
        }
        u8(kClosingByte);
        patch32(start, out_.size() - start);
    }

    // Mirrors readValue; owner, the block's name, prefixes every error message.
    void writeValue(ValueForm form, const Value& value, const std::string& owner) {
        switch (form) {
            case ValueForm::Byte:
                // Byte and 16-bit records keep only the low bits of the number; load's values for
                // them come from fields of that width.
                u8(static_cast<std::uint8_t>(std::get<std::uint32_t>(value)));
                break;
            case ValueForm::Int16:
                u16(static_cast<std::uint16_t>(std::get<std::uint32_t>(value)));
                break;
            case ValueForm::Int32:
            case ValueForm::Colour:
                u32(std::get<std::uint32_t>(value));
                break;
            case ValueForm::Text: {
                const std::u16string& text = std::get<std::u16string>(value);
                const std::string stored =
                    encode(fromUtf16_, utf16Bytes(text), text.size() * 2, "text", owner);
                u16(checked<std::uint16_t>(stored.size(), owner + ": text"));
                bytes(stored);
                u8(0);
                break;
            }
            case ValueForm::ShortRect:
                for (std::int32_t v : members(std::get<Rect>(value)))
                    u16(static_cast<std::uint16_t>(checked<std::int16_t>(v, owner + ": position")));
                break;
            case ValueForm::LongRect:
                for (std::int32_t v : members(std::get<Rect>(value)))
                    u32(static_cast<std::uint32_t>(v));
                break;
            case ValueForm::Picture: {
                const auto data = std::get<std::span<const std::uint8_t>>(value);
                const auto length = checked<std::uint32_t>(data.size(), owner + ": picture");
                // Added in 64 bits so a data length near the 32-bit maximum is refused rather than
                // wrapping the record length.
                u32(checked<std::uint32_t>(std::uint64_t{length} + kPictureHeader,
                                           owner + ": picture"));
                out_.insert(out_.end(), kPictureStream.begin(), kPictureStream.end());
                u32(length);
                out_.insert(out_.end(), data.begin(), data.end());
                break;
            }
            case ValueForm::Font:
                writeFont(std::get<FontDescription>(value), owner);
                break;
        }
    }

    // The layout readFont reads; the face name's length must fit its one byte, so at most 255
    // bytes.
    void writeFont(const FontDescription& font, const std::string& owner) {
        u8(kFontVersion);
        u16(static_cast<std::uint16_t>(font.charset));
        u8(static_cast<std::uint8_t>((font.italic ? kItalic : 0) |
                                     (font.underline ? kUnderline : 0) |
                                     (font.strikethrough ? kStrikethrough : 0)));
        u16(static_cast<std::uint16_t>(font.weight));
        u32(static_cast<std::uint32_t>(font.sizeTenThousandths));
        const std::string face = encode(fromUtf16_, utf16Bytes(font.faceName),
                                        font.faceName.size() * 2, "face name", owner);
        u8(checked<std::uint8_t>(face.size(), owner + ": face name"));
        bytes(face);
    }

    // The order readValue fills the rectangle in.
    static std::array<std::int32_t, 4> members(const Rect& r) {
        return {r.left, r.top, r.width, r.height};
    }
    static std::string_view utf16Bytes(const std::u16string& text) {
        return {reinterpret_cast<const char*>(text.data()), text.size() * 2};
    }
    // Unlike the reader's decode, a failure carries no offset: it names the owner and the item
    // holding a character code page 932 lacks.
    static std::string encode(Converter& converter, std::string_view text, std::size_t maxOut,
                              std::string_view what, const std::string& owner) {
        std::size_t failedAt = 0;
        std::optional<std::string> stored = converter.convert(text, maxOut, failedAt);
        if (!stored)
            throw std::invalid_argument(owner + ": " + std::string(what) +
                                        " has a character outside code page 932");
        return *std::move(stored);
    }
    // std::in_range compares across signed and unsigned types without converting, so a negative
    // value never passes as a large unsigned one.
    template <typename T, typename V>
    static T checked(V value, const std::string& what) {
        if (!std::in_range<T>(value))
            throw std::invalid_argument(what + " is too large for its field");
        return static_cast<T>(value);
    }

    void u8(std::uint8_t v) { out_.push_back(v); }
    // Little-endian, low byte first: 0x1234 is written 34 12, as the reader's u16 expects.
    void u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v));
        u8(static_cast<std::uint8_t>(v >> 8));
    }
    // 0x12345678 is written 78 56 34 12.
    void u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    }
    void guid(const Guid& g) {
        u32(g.data1);
        u16(g.data2);
        u16(g.data3);
        out_.insert(out_.end(), g.data4.begin(), g.data4.end());
    }
    void bytes(std::string_view b) { out_.insert(out_.end(), b.begin(), b.end()); }
    // Overwrites four bytes already reserved as zero, little-endian; a size past 32 bits throws.
    void patch32(std::size_t at, std::size_t value) {
        const auto v = checked<std::uint32_t>(value, "the description");
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

    std::vector<std::uint8_t> out_;
    Converter fromUtf16_;
    Converter fromUtf8_;
};

}  // namespace

// The braced form: the three integer fields as 8, 4 and 4 upper-case hex digits, then the eight
// bytes in groups of two and six.
std::string toString(const Guid& g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  unsigned(g.data1), unsigned(g.data2), unsigned(g.data3), g.data4[0], g.data4[1],
                  g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
    return text;
}

// Keeps offset and problem apart from the composed message, so loadFormLayout can rethrow the same
// fault under another place name.
DescriptionError::DescriptionError(std::size_t offset, const std::string& problem,
                                   const std::string& where)
    : std::runtime_error(where + ", offset " + std::to_string(offset) + ": " + problem),
      offset_(offset),
      problem_(problem) {}

// Any fault in bytes throws DescriptionError; pictures in the result are spans into bytes.
Description readDescription(std::span<const std::uint8_t> bytes) {
    return Reader(bytes).read();
}

// A fresh Writer per call, so no output carries over between descriptions.
std::vector<std::uint8_t> writeDescription(const DescriptionHeader& header,
                                           const FormLayout& form) {
    return Writer().write(header, form);
}

// Requires the stored identifier, the 16 bytes at offset 5, to equal the descriptor's. Every
// DescriptionError, from reading or from this check, is rethrown with where naming the descriptor;
// other exceptions pass through unchanged.
FormLayout loadFormLayout(const FormDescriptor& descriptor) {
    const std::string where = std::string(descriptor.name) + "'s stored description";
    // A descriptor without a description fails at offset 0 before anything is read.
    if (!descriptor.description)
        throw DescriptionError(0, "there is none", where);
    try {
        Description description = readDescription(descriptor.description());
        if (description.header.description != descriptor.descriptionId)
            throw DescriptionError(5, "identifier " + toString(description.header.description) +
                                          " is not " + toString(descriptor.descriptionId));
        return std::move(description.form);
    } catch (const DescriptionError& e) {
        throw DescriptionError(e.offset(), e.problem(), where);
    }
}

}  // namespace platform

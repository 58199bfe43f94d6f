/*
 * Parses a stored window description from its raw bytes into a Description: the header, then the
 * window's own block, then its controls and any menu. A Reader drives one Cursor over the whole
 * description in that fixed order. Each block is cut off as a child Cursor that ends just before
 * the block's closing byte, so no record inside can read into the next block. Names are decoded to
 * UTF-8 and texts and face names to UTF-16 through the one CodePageDecoder the Reader holds. Any
 * fault throws DescriptionError carrying the offset, counted from the description's first byte,
 * where reading stopped.
 */
#include "platform/form/description_reader.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/form/codepage.h"
#include "platform/form/description_schema.h"

namespace platform::stored {
namespace {

// Never returns, so a function that ends in a call to it needs no return statement after it.
[[noreturn]] void fail(std::size_t offset, const std::string& problem) {
    throw DescriptionError(offset, problem);
}

// A read position over one stretch of the description: the whole of it, or the bytes of one
// block before its closing byte. No read passes the stretch's end, and every offset it names
// is counted from the description's first byte.
class Cursor {
public:
    // Base 0 and not a block, so a read that runs past the end is reported against the
    // description's end.
    explicit Cursor(std::span<const std::uint8_t> description) : Cursor(description, 0, false) {}

    std::size_t offset() const { return base_ + pos_; }
    // Never underflows: take refuses to move pos_ past the end.
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }
    // The next byte, not taken; only where the stretch has one.
    std::uint8_t peek() const { return bytes_[pos_]; }

    // The check comes before pos_ moves, so a refused read leaves the cursor where it was and
    // reports the offset where that read began. The span returned views the caller's bytes and
    // lives only as long as they do.
    std::span<const std::uint8_t> take(std::size_t n, std::string_view what) {
        if (n > remaining())
            fail(offset(),
                 std::string(what) + " (" + std::to_string(n) + " bytes) runs past " + endName());
        const std::span<const std::uint8_t> taken = bytes_.subspan(pos_, n);
        pos_ += n;
        return taken;
    }
    std::uint8_t u8(std::string_view what) { return take(1, what)[0]; }
    // Little-endian: the bytes 0x34 0x12 give 0x1234.
    std::uint16_t u16(std::string_view what) {
        const auto b = take(2, what);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::uint32_t u32(std::string_view what) {
        // Each byte is widened to 32 bits before shifting, so a top byte of 0x80 or more does not
        // shift into a promoted int's sign bit.
        const auto b = take(4, what);
        return std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
               std::uint32_t{b[3]} << 24;
    }

    // The next n bytes as a block's own stretch, which ends at its closing byte.
    Cursor block(std::size_t n, std::string_view what) {
        // Taken before take advances, so the child's offsets start at its first byte.
        const std::size_t base = offset();
        return Cursor(take(n, what), base, true);
    }

private:
    Cursor(std::span<const std::uint8_t> bytes, std::size_t base, bool block)
        : bytes_(bytes), base_(base), block_(block) {}

    std::string endName() const {
        if (!block_)
            return "the description's end";
        // The offset just past the stretch, which is the closing byte the enclosing cursor reads
        // next.
        return "the block's closing byte at offset " + std::to_string(base_ + bytes_.size());
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    bool block_;
    std::size_t pos_ = 0;
};

// A block's length counts its own 4-byte length field, the body and the closing byte.
constexpr std::size_t kBlockLengthSize = 4;

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // The three steps share one cursor and must run in this order, since each begins where the
    // last one stopped.
    Description read() {
        Cursor in(bytes_);
        Description description;
        description.header = readHeader(in);
        readWindow(in, description.form);
        readControls(in, description.form);
        return description;
    }

private:
    // Fields in order data1, data2, data3, data4, with the integer fields little-endian.
    static Guid guid(Cursor& in) {
        Guid g;
        g.data1 = in.u32("identifier");
        g.data2 = in.u16("identifier");
        g.data3 = in.u16("identifier");
        std::ranges::copy(in.take(g.data4.size(), "identifier"), g.data4.begin());
        return g;
    }

    DescriptionHeader readHeader(Cursor& in) {
        const auto signature = in.take(kSignature.size(), "signature");
        // Header checks report fixed offsets from the schema rather than the cursor's position.
        if (!std::ranges::equal(signature, kSignature))
            fail(kSignatureOffset,
                 "signature is " + hex(signature[0]) + " " + hex(signature[1]) + ", not 0xFF 0xCC");
        if (const std::uint16_t length = in.u16("header length"); length != kHeaderLength)
            fail(kHeaderLengthOffset, "header length is " + std::to_string(length) + ", not " +
                                          std::to_string(kHeaderLength));
        DescriptionHeader header;
        header.headerByte = in.u8("header byte");
        header.description = guid(in);
        header.formInterface = guid(in);
        if (const Guid classId = guid(in); classId != kWindowClassId)
            fail(kClassIdOffset, "class identifier " + toString(classId) + " is not a window's");
        in.take(kZeroBytes, "reserved bytes");
        const std::uint32_t remaining = in.u32("remaining length");
        // Checked against the real input size, so a description that is cut short or has trailing
        // bytes is refused here, before any block is read.
        if (remaining != bytes_.size() - kRemainingLengthOffset)
            fail(kRemainingLengthOffset,
                 "remaining length " + std::to_string(remaining) + " does not match the " +
                     std::to_string(bytes_.size() - kRemainingLengthOffset) +
                     " bytes from this offset to the end");
        return header;
    }

    // Values are kept in record order and applied to the window or control only once the whole
    // block has been read.
    struct Block {
        std::string name;
        ControlKind kind;
        std::vector<std::pair<Field, Value>> values;
    };

    // The closing byte is checked before anything inside the block is read.
    Block readBlock(Cursor& in, int number) {
        const std::size_t start = in.offset();
        const std::uint32_t length = in.u32("block length");
        // Short-circuit order matters: a length below kShortestBlock is reported before the
        // subtraction is compared with what remains.
        if (length < kShortestBlock || length - kBlockLengthSize > in.remaining())
            fail(start, "block length " + std::to_string(length) +
                            (length < kShortestBlock ? " is shorter than any block"
                                                     : " runs past the description's end"));
        // The body excludes the length field and the closing byte: a length of 20 at offset s
        // gives 15 body bytes, with the closing byte at s + 19.
        Cursor body = in.block(length - kBlockLengthSize - 1, "block");
        const std::size_t closing = in.offset();
        if (const std::uint8_t last = in.u8("closing byte"); last != kClosingByte)
            fail(closing, "block closes with " + hex(last) + ", not 0xFF");

        const std::size_t numberAt = body.offset();
        // One stored byte against a running count: 0 for the window, then 1, 2 and so on for the
        // controls in file order.
        if (const std::uint8_t stored = body.u8("control number"); stored != number)
            fail(numberAt, "control number " + std::to_string(stored) + " where " +
                               std::to_string(number) + " comes next");
        Block block;
        block.name = readName(body);
        block.kind = readClass(body);
        readRecords(body, block);
        return block;
    }

    std::string readName(Cursor& in) {
        // The length excludes the zero byte that follows: a five-byte name takes 2 + 5 + 1 = 8
        // bytes.
        const std::uint16_t length = in.u16("name length");
        const std::size_t at = in.offset();
        const auto name = in.take(length, "name");
        if (in.u8("name end") != 0)
            fail(at + length, "name is not followed by a zero byte");
        std::size_t failedAt = 0;
        std::optional<std::string> decoded = decoder_.toUtf8(name, failedAt);
        // failedAt counts from the name's first byte, so adding at gives the offset of the refused
        // byte in the description.
        if (!decoded)
            fail(at + failedAt, "name is not valid code page 932");
        return *std::move(decoded);
    }

    static ControlKind readClass(Cursor& in) {
        const std::size_t at = in.offset();
        const std::uint8_t code = in.u8("class code");
        const std::optional<ControlKind> kind = kindOf(code);
        if (!kind)
            fail(at, "unknown class code " + hex(code));
        return *kind;
    }

    // Records up to the closing byte. A code whose value encoding is unknown hides where its
    // value ends, so the rest of the block is passed over and those settings take defaults.
    void readRecords(Cursor& in, Block& block) {
        int previous = -1;
        while (!in.atEnd()) {
            // Peeked, not taken, and checked for order before it is looked up, so even an unknown
            // code must ascend. A repeated code also fails, and starting at -1 lets code 0 come
            // first.
            const std::uint8_t code = in.peek();
            if (code <= previous)
                fail(in.offset(), "property code " + hex(code) + " does not ascend after " +
                                      hex(static_cast<unsigned>(previous)));
            previous = code;
            const PropertyRow* row = findRow(block.kind, code);
            if (!row)
                return;
            in.u8("property code");
            block.values.emplace_back(row->field, readValue(in, row->encoding));
        }
    }

    Value readValue(Cursor& in, ValueEncoding encoding) {
        switch (encoding) {
            case ValueEncoding::Byte:
                // Byte and 16-bit values are zero-extended into the 32-bit value.
                return std::uint32_t{in.u8("byte value")};
            case ValueEncoding::Int16:
                return std::uint32_t{in.u16("16-bit value")};
            case ValueEncoding::Int32:
            case ValueEncoding::Colour:
                return in.u32("32-bit value");
            case ValueEncoding::Text:
                return readText(in);
            case ValueEncoding::ShortRect: {
                // Each coordinate is sign-extended from 16 bits: 0xFFFF gives -1.
                const auto next = [&] { return std::int32_t{std::int16_t(in.u16("position"))}; };
                return readRect(next);
            }
            case ValueEncoding::LongRect: {
                const auto next = [&] { return static_cast<std::int32_t>(in.u32("position")); };
                return readRect(next);
            }
            case ValueEncoding::Picture:
                return readPicture(in);
            case ValueEncoding::Font:
                return readFont(in);
        }
        // Reached only for an encoding value outside the enumerators handled above.
        fail(in.offset(), "value encoding unknown");
    }

    template <typename Next>
    static Rect readRect(Next next) {
        Rect rect;
        rect.left = next();
        rect.top = next();
        rect.width = next();
        rect.height = next();
        return rect;
    }

    // at: the offset of bytes, for a refusal.
    std::u16string decodeText(std::size_t at, std::span<const std::uint8_t> bytes,
                              std::string_view what) {
        std::size_t failedAt = 0;
        std::optional<std::u16string> text = decoder_.toUtf16(bytes, failedAt);
        if (!text)
            fail(at + failedAt, std::string(what) + " is not valid code page 932");
        return *std::move(text);
    }

    // Same layout as a name, a 16-bit length and then a zero byte, but decoded to UTF-16.
    std::u16string readText(Cursor& in) {
        const std::uint16_t length = in.u16("text length");
        const std::size_t at = in.offset();
        const auto bytes = in.take(length, "text");
        if (in.u8("text end") != 0)
            fail(at + length, "text is not followed by a zero byte");
        return decodeText(at, bytes, "text");
    }

    static std::span<const std::uint8_t> readPicture(Cursor& in) {
        const std::size_t at = in.offset();
        const std::uint32_t recordLength = in.u32("picture record length");
        // This check also keeps the subtraction below from wrapping.
        if (recordLength < kPictureHeader)
            fail(at, "picture record length " + std::to_string(recordLength) +
                         " is shorter than its stream header");
        const std::size_t streamAt = in.offset();
        if (!std::ranges::equal(in.take(kPictureStream.size(), "picture stream signature"),
                                kPictureStream))
            fail(streamAt, "picture stream signature is not 6C 74 00 00");
        const std::size_t dataLengthAt = in.offset();
        const std::uint32_t dataLength = in.u32("picture data length");
        if (dataLength != recordLength - kPictureHeader)
            fail(dataLengthAt, "picture data length " + std::to_string(dataLength) +
                                   " does not match its record length " +
                                   std::to_string(recordLength));
        // The data is returned as a view into the description, not decoded.
        return in.take(dataLength, "picture data");
    }

    FontDescription readFont(Cursor& in) {
        const std::size_t versionAt = in.offset();
        if (const std::uint8_t version = in.u8("font version"); version != kFontVersion)
            fail(versionAt, "font stream version " + std::to_string(version) + ", not " +
                                std::to_string(kFontVersion));
        FontDescription font;
        font.charset = static_cast<std::int16_t>(in.u16("font character set"));
        const std::uint8_t flags = in.u8("font flags");
        font.italic = flags & kItalic;
        font.underline = flags & kUnderline;
        font.strikethrough = flags & kStrikethrough;
        font.weight = static_cast<std::int16_t>(in.u16("font weight"));
        font.sizeTenThousandths = static_cast<std::int32_t>(in.u32("font size"));
        // Unlike names and texts, a face name has a one-byte length, so at most 255 bytes, and no
        // zero byte follows it.
        const std::uint8_t length = in.u8("face name length");
        const std::size_t at = in.offset();
        font.faceName = decodeText(at, in.take(length, "face name"), "face name");
        return font;
    }

    void readWindow(Cursor& in, FormLayout& form) {
        Block block = readBlock(in, 0);
        // The offset reported is the schema's fixed one for the first block, not the cursor's.
        if (block.kind != ControlKind::Form)
            fail(kFirstBlockOffset,
                 "the first block is " + std::string(className(block.kind)) + ", not the window");
        form.name = std::move(block.name);
        for (auto& [field, value] : block.values)
            store(form, field, std::move(value));
    }

    ControlLayout readControl(Cursor& in, int number, bool menu) {
        const std::size_t start = in.offset();
        Block block = readBlock(in, number);
        if (block.kind == ControlKind::Form)
            fail(start, "a window stands among the window's controls");
        // A block is a menu exactly when the structure code before it announced one. Either
        // mismatch fails.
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

    static void expectCode(Cursor& in, std::uint8_t expected, std::string_view meaning) {
        const std::size_t at = in.offset();
        if (const std::uint8_t code = in.u8("structure code"); code != expected)
            fail(at, "structure code " + hex(code) + " where " + hex(expected) + " (" +
                         std::string(meaning) + ") belongs");
    }

    // The window's list holds the controls; after them one menu level may open, whose first
    // block heads a drop-down and whose further blocks are that drop-down's items. These are
    // the only shapes the codes are defined for, so nothing may follow the menu level.
    void readControls(Cursor& in, FormLayout& form) {
        expectCode(in, kOpenList, "opens the window's list");
        struct Open {
            bool menuLevel;
            std::optional<std::string> head;  // a menu level's drop-down, once read
        };
        // The bottom entry is the window's list. At most one menu level is pushed on top of it.
        std::vector<Open> open{{false, {}}};
        bool menuNext = false;
        int number = 0;
        // Exactly one byte left, which must be the end code checked after the loop.
        const auto onlyEndLeft = [&] { return in.remaining() == 1; };
        // An announced menu is read even when only one byte remains, so its block fails rather
        // than the loop stopping early.
        while (menuNext || !onlyEndLeft()) {
            ControlLayout control = readControl(in, ++number, menuNext);
            Open& level = open.back();
            if (level.menuLevel && level.head)
                control.parentMenu = *level.head;
            else if (level.menuLevel)
                level.head = control.name;
            form.controls.push_back(std::move(control));

            const std::size_t codeAt = in.offset();
            const std::uint8_t code = in.u8("structure code");
            if (code == kMenuFollows) {
                menuNext = true;
                // Only the first menu-follows code opens the level. Later ones inside the level
                // just announce the next item.
                if (!level.menuLevel) {
                    expectCode(in, kOpenMenuLevel, "opens a menu level");
                    open.push_back({true, {}});
                }
            } else if (code == kClose) {
                menuNext = false;
                // At the window's level a close only separates controls. Inside the menu level it
                // ends the drop-down and must be doubled.
                if (level.menuLevel) {
                    expectCode(in, kClose, "closes the menu level");
                    open.pop_back();
                    if (!onlyEndLeft())
                        fail(in.offset(), "more follows the menu level than the closing 0x04");
                }
            } else {
                fail(codeAt, "structure code " + hex(code) + " after a block, not 0x02 or 0x03");
            }
        }
        expectCode(in, kEnd, "ends the description");
    }

    std::span<const std::uint8_t> bytes_;
    // Held by the Reader so its converters are opened once per description rather than once per
    // text.
    CodePageDecoder decoder_;
};

}  // namespace

// A fresh Reader per call. Malformed input never yields a partial Description; it throws
// DescriptionError.
Description read(std::span<const std::uint8_t> bytes) {
    return Reader(bytes).read();
}

}  // namespace platform::stored

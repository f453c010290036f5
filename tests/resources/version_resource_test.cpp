// SPDX-License-Identifier: MIT
// The Windows resource script, compiled with the MinGW resource compiler and read back:
// the version information and the icon group "MAINICON".
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>
#include <vector>

#include "resource_bytes.h"

namespace {

// Compiles the resource script with windres once for the whole suite and checks what comes out.
// SetUpTestSuite runs the compiler and ParseRes cuts its output into a flat list that the tests
// share. Find picks a resource from that list by type and name, and ParseVersionNode turns the
// data of the version resource into a tree. SetUp guards that list before each test: it skips when
// windres is absent and fails when there is no preprocessor or no parsed result.
constexpr quint16 kDutch = 0x0413;
constexpr quint16 kIconType = 3;
constexpr quint16 kGroupIconType = 14;
constexpr quint16 kVersionType = 16;

// Rounds up to a multiple of four and leaves multiples alone: 5 gives 8 & ~3 = 8, and 8 gives 11 &
// ~3 = 8.
qsizetype Align4(qsizetype offset) {
    return (offset + 3) & ~qsizetype(3);
}

// A resource type or name: a number, or a string when `text` is set.
struct ResourceId {
    // Stays 0 when `text` is set; Find then compares the text and ignores the number.
    quint16 number = 0;
    std::optional<QString> text;
};

struct Resource {
    ResourceId type;
    ResourceId name;
    quint16 language = 0;
    QByteArray data;
};

// A zero-terminated UTF-16 string at `offset`; `offset` moves past the terminator.
QString Utf16At(const QByteArray& bytes, qsizetype& offset) {
    QString text;
    // A whole 16-bit unit must remain, so a string without a terminator ends with the data. For
    // "AB" at offset 0 the loop stops on the zero at 4 and the caller's offset becomes 6.
    for (; offset + 1 < bytes.size() && ReadU16(bytes, offset) != 0; offset += 2) {
        text.append(QChar(ReadU16(bytes, offset)));
    }
    offset += 2;
    return text;
}

// A first unit of 0xFFFF announces a number in the second unit, so FF FF 10 00 reads as 16.
// Anything else is already the first character of a string and is read again as such. Either way
// `offset` ends just past the id.
ResourceId IdAt(const QByteArray& bytes, qsizetype& offset) {
    if (ReadU16(bytes, offset) == 0xFFFF) {
        offset += 4;
        return {ReadU16(bytes, offset - 2), std::nullopt};
    }
    return {0, Utf16At(bytes, offset)};
}

// The entries of a 32-bit .res file (the first, empty one included).
std::vector<Resource> ParseRes(const QByteArray& bytes) {
    std::vector<Resource> resources;
    for (qsizetype entry = 0; entry + 8 <= bytes.size();) {
        const quint32 dataSize = ReadU32(bytes, entry);
        const quint32 headerSize = ReadU32(bytes, entry + 4);
        qsizetype field = entry + 8;
        Resource resource;
        // Type and name have no fixed length, so they must be read in this order, each call moving
        // `field` to where the next begins.
        resource.type = IdAt(bytes, field);
        resource.name = IdAt(bytes, field);
        // The ids can end halfway a four-byte unit. Rounding the absolute offset works because
        // each entry itself starts on a multiple of four.
        field = Align4(field);
        resource.language = ReadU16(bytes, field + 6);  // after DataVersion and MemoryFlags
        // The header size includes the two size fields, so it is counted from the start of the
        // entry.
        resource.data = bytes.mid(entry + headerSize, dataSize);
        resources.push_back(resource);
        // The data size leaves out the padding: a 32-byte header with 5 bytes of data at 0 ends at
        // 37, and the next entry starts at 40.
        entry = Align4(entry + headerSize + dataSize);
    }
    return resources;
}

// One node of a version block: key, value (raw bytes, or text when `isText`), children.
struct VersionNode {
    QString key;
    bool isText = false;
    QByteArray value;
    QString text;
    std::vector<VersionNode> children;
};

// Reads the node at `start` and, by recursion, its children. Pass the whole resource and not a
// slice of it, since the alignment is computed from the beginning of `bytes`.
VersionNode ParseVersionNode(const QByteArray& bytes, qsizetype start) {
    VersionNode node;
    // The node's length covers its header, key, value and children, so it also bounds the loop
    // over the children.
    const qsizetype end = start + ReadU16(bytes, start);
    const quint16 valueLength = ReadU16(bytes, start + 2);
    node.isText = ReadU16(bytes, start + 4) == 1;
    qsizetype offset = start + 6;
    node.key = Utf16At(bytes, offset);
    offset = Align4(offset);
    // A text value's length counts UTF-16 units, a binary value's counts bytes.
    const qsizetype valueBytes = node.isText ? 2 * valueLength : valueLength;
    node.value = bytes.mid(offset, valueBytes);
    // With a length of zero there is no text at all, and the bytes here may already belong to the
    // next node.
    if (node.isText && valueLength > 0) {
        // A copy, because the children are found from the declared value length and not from where
        // the terminator happens to be.
        qsizetype textOffset = offset;
        node.text = Utf16At(bytes, textOffset);
    }
    for (offset = Align4(offset + valueBytes); offset < end; offset = Align4(offset)) {
        node.children.push_back(ParseVersionNode(bytes, offset));
        // The recursive call does not report where it stopped, so the child's own length word
        // leads to its sibling; the loop header then skips the padding.
        offset += ReadU16(bytes, offset);
    }
    return node;
}

// Finds the MinGW resource compiler and the preprocessor it needs; empty when not installed.
QString Windres() {
    return QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-windres"));
}

QString Preprocessor() {
    // windres runs the MinGW gcc by default; the host's cpp serves as well when that is absent.
    const QString mingw = QStandardPaths::findExecutable(QStringLiteral("x86_64-w64-mingw32-gcc"));
    return mingw.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("cpp")) : mingw;
}

// The compiler runs once per suite, so its outcome is kept in static members: a null `resources`
// means failure, which SetUp reports for each test.
class CompiledResourceScript : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (Windres().isEmpty()) {
            return;
        }
        // The directory is deleted when this function returns, so the output has to be read and
        // parsed before that.
        QTemporaryDir work;
        const QString output = work.filePath(QStringLiteral("datum.res"));
        QProcess compiler;
        // "-O res" asks for the binary .res format that ParseRes reads, rather than an object
        // file.
        compiler.start(
            Windres(),
            {QStringLiteral("--preprocessor=") + Preprocessor(), QStringLiteral("-O"),
             QStringLiteral("res"), QStringLiteral("-i"),
             QStringLiteral(DATUM_RESOURCES_DIR "/datum.rc"), QStringLiteral("-o"), output});
        compiler.waitForFinished();
        // Kept whatever the outcome, since SetUp prints it when `resources` is null.
        compilerMessages = new QByteArray(compiler.readAllStandardError());
        QFile res(output);
        if (compiler.exitCode() == 0 && res.open(QIODevice::ReadOnly)) {
            resources = new std::vector<Resource>(ParseRes(res.readAll()));
        }
    }
    static void TearDownTestSuite() {
        delete resources;
        // Reset so that a repeated run of the suite cannot mistake a deleted list for a fresh
        // result.
        resources = nullptr;
        delete compilerMessages;
        compilerMessages = nullptr;
    }

    void SetUp() override {
        // This check comes first, because without windres `resources` is null too and the
        // assertions below would fail instead of skipping.
        if (Windres().isEmpty()) {
            GTEST_SKIP()
                << "x86_64-w64-mingw32-windres is not installed (binutils-mingw-w64-x86-64)";
        }
        ASSERT_FALSE(Preprocessor().isEmpty()) << "windres needs a C preprocessor";
        ASSERT_NE(resources, nullptr) << "windres failed: " << compilerMessages->toStdString();
    }

    // Returns the first match, or null; the pointer leads into `resources` and lasts until the
    // suite is torn down. Names match when both texts are equal or, if neither has one, when the
    // numbers are equal.
    static const Resource* Find(quint16 type, const ResourceId& name) {
        for (const Resource& resource : *resources) {
            if (!resource.type.text && resource.type.number == type &&
                resource.name.text == name.text &&
                (name.text || resource.name.number == name.number)) {
                return &resource;
            }
        }
        return nullptr;
    }

    static VersionNode VersionInfo() {
        const Resource* version = Find(kVersionType, {1, std::nullopt});
        // Without a version resource the empty node has no children, so the callers' count of 2
        // fails cleanly.
        return version ? ParseVersionNode(version->data, 0) : VersionNode{};
    }

    static inline std::vector<Resource>* resources = nullptr;
    static inline QByteArray* compilerMessages = nullptr;
};

TEST_F(CompiledResourceScript, FixedVersionPartIs1010ForAWindowsApplication) {
    const Resource* version = Find(kVersionType, {1, std::nullopt});
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->language, kDutch);
    const VersionNode root = ParseVersionNode(version->data, 0);
    EXPECT_EQ(root.key.toStdString(), "VS_VERSION_INFO");
    const QByteArray& fixed = root.value;
    // Thirteen 32-bit fields; the reads below go up to offset 48 and rely on this size.
    ASSERT_EQ(fixed.size(), 52);
    EXPECT_EQ(ReadU32(fixed, 0), 0xFEEF04BDu) << "signature";
    // The major number sits in the high 16 bits and the minor in the low 16, so this field and the
    // next together spell 1.0.1.0.
    EXPECT_EQ(ReadU32(fixed, 8), 0x00010000u) << "file version 1.0";
    EXPECT_EQ(ReadU32(fixed, 12), 0x00010000u) << "file version .1.0";
    EXPECT_EQ(ReadU32(fixed, 16), 0x00010000u) << "product version 1.0";
    EXPECT_EQ(ReadU32(fixed, 20), 0x00010000u) << "product version .1.0";
    EXPECT_EQ(ReadU32(fixed, 24), 0x3Fu) << "flags mask";
    EXPECT_EQ(ReadU32(fixed, 28), 0u) << "flags";
    EXPECT_EQ(ReadU32(fixed, 32), 0x4u) << "VOS__WINDOWS32";
    EXPECT_EQ(ReadU32(fixed, 36), 0x1u) << "VFT_APP";
    EXPECT_EQ(ReadU32(fixed, 40), 0u) << "subtype";
    EXPECT_EQ(ReadU32(fixed, 44), 0u) << "date";
    EXPECT_EQ(ReadU32(fixed, 48), 0u) << "date";
}

TEST_F(CompiledResourceScript, StringTableIsDutchWithTenKeysInOrder) {
    const VersionNode root = VersionInfo();
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& stringFileInfo = root.children[0];
    EXPECT_EQ(stringFileInfo.key.toStdString(), "StringFileInfo");
    ASSERT_EQ(stringFileInfo.children.size(), 1u);
    const VersionNode& table = stringFileInfo.children[0];
    // Language and code page in hexadecimal: 0413 is the value of kDutch, and 04E4 is 1252.
    EXPECT_EQ(table.key.toStdString(), "041304E4");

    struct Expected {
        const char* key;
        std::optional<const char*> value;  // unset: a text of our own, not empty
    };
    const Expected expected[] = {
        {"CompanyName", std::nullopt},    {"FileDescription", std::nullopt},
        {"FileVersion", "1.0.1.0"},       {"InternalName", ""},
        {"LegalCopyright", std::nullopt}, {"LegalTrademarks", ""},
        {"OriginalFilename", ""},         {"ProductName", ""},
        {"ProductVersion", "1.0.0.0"},    {"Comments", std::nullopt}};
    ASSERT_EQ(table.children.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const VersionNode& entry = table.children[i];
        EXPECT_EQ(entry.key.toStdString(), expected[i].key) << "key " << i;
        if (expected[i].value) {
            EXPECT_EQ(entry.text.toStdString(), *expected[i].value) << expected[i].key;
        } else {
            EXPECT_FALSE(entry.text.isEmpty()) << expected[i].key;
        }
    }
}

TEST_F(CompiledResourceScript, TranslationIsDutchInCodePage1252) {
    const VersionNode root = VersionInfo();
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& varFileInfo = root.children[1];
    EXPECT_EQ(varFileInfo.key.toStdString(), "VarFileInfo");
    ASSERT_EQ(varFileInfo.children.size(), 1u);
    const VersionNode& translation = varFileInfo.children[0];
    EXPECT_EQ(translation.key.toStdString(), "Translation");
    // A binary value of two 16-bit words, language and then code page, so the raw bytes are
    // checked and not `text`.
    ASSERT_EQ(translation.value.size(), 4);
    EXPECT_EQ(ReadU16(translation.value, 0), kDutch);
    EXPECT_EQ(ReadU16(translation.value, 2), 1252);
}

TEST_F(CompiledResourceScript, MainIconGroupHoldsTheIconFilesTwoImages) {
    const Resource* group = Find(kGroupIconType, {0, QStringLiteral("MAINICON")});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->language, kDutch);
    const QByteArray& directory = group->data;
    // A 6-byte header and 14 bytes for each of the two images, 34 in all.
    ASSERT_EQ(directory.size(), 6 + 2 * 14);
    EXPECT_EQ(ReadU16(directory, 2), 1) << "type: icon";
    EXPECT_EQ(ReadU16(directory, 4), 2) << "image count";

    QFile icoFile(QStringLiteral(DATUM_RESOURCES_DIR "/datum.ico"));
    ASSERT_TRUE(icoFile.open(QIODevice::ReadOnly));
    const QByteArray ico = icoFile.readAll();
    const struct {
        int size;
        quint32 bytes;
    } images[] = {{32, 744}, {16, 296}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(images[i].size);
        const qsizetype entry = 6 + 14 * i;
        EXPECT_EQ(quint8(directory.at(entry)), images[i].size);
        EXPECT_EQ(quint8(directory.at(entry + 1)), images[i].size);
        EXPECT_EQ(quint8(directory.at(entry + 2)), 16) << "colours";
        EXPECT_EQ(ReadU16(directory, entry + 6), 4) << "bits per pixel";
        EXPECT_EQ(ReadU32(directory, entry + 8), images[i].bytes);
        // The last word of an entry is the number of a separate icon resource that holds the image
        // itself.
        const Resource* icon = Find(kIconType, {ReadU16(directory, entry + 12), std::nullopt});
        ASSERT_NE(icon, nullptr);
        // Entries in the .ico file take 16 bytes, ending in a 32-bit file offset where the group
        // has a 16-bit number. For the second image that offset is read at 6 + 16 + 12 = 34, and
        // the bytes it leads to must equal the resource exactly.
        EXPECT_EQ(icon->data, ico.mid(ReadU32(ico, 6 + 16 * i + 12), images[i].bytes));
    }
}

}  // namespace

/*
 * Checks how default values reach the questions: from an image of NVAR records, from the driver's
 * callback, or from the defaults and expressions in the forms. The helpers at the top build such
 * records byte by byte, and UseImage stores an image, rebuilds the defaults caches and loads them,
 * in that order. Further tests give the record parser damaged images and count how often a
 * driver's store is read.
 */
#include <numeric>

#include "engine/variables/defaults_image.h"
#include "engine/variables/variable_cache.h"
#include "engine/variables/variable_storage.h"
#include "tests/engine/engine_test.h"

using namespace ifr;

namespace {

ByteVector Record(uint8_t attributes, const ByteVector& body, bool has_newer_copy) {
  const auto size = static_cast<uint16_t>(sizeof(NVAR_RECORD) + body.size());
  // The link to a newer copy counts from the start of this record, so its own size points at the
  // record placed directly behind it.
  const NVAR_RECORD header{kNvarSignature, size, has_newer_copy ? size : kNvarNoNext,
                           uint32_t{NVAR_ATTRIBUTE_VALID} | attributes};
  return ByteWriter().Write(header).Bytes(body).Take();
}

ByteVector FirstCopy(std::u16string_view name, const EFI_GUID& guid, const ByteVector& value,
                     bool has_newer_copy = false) {
  return Record(NVAR_ATTRIBUTE_INLINE_GUID, ByteWriter().Write(guid).Utf16String(name).Bytes(value).Take(),
                has_newer_copy);
}

ByteVector CheckedCopy(uint8_t value, bool has_newer_copy) {
  ByteVector record = Record(NVAR_ATTRIBUTE_DATA_ONLY | NVAR_ATTRIBUTE_EXTENDED_HEADER,
                             {value, NVAR_EXTENDED_CHECKSUM, 0, 4, 0}, has_newer_copy);
  const auto last_of_header = record.begin() + sizeof(NVAR_RECORD) - 1;
  // The body ends in a four-byte extended header, whose second byte is the checksum. It is still 0
  // while the sum is taken; the negated sum then makes the record's size and the bytes from the
  // attributes to the end add up to 0 modulo 256.
  record[record.size() - 3] = -std::accumulate(last_of_header, record.end(), record.size());
  return record;
}

}  // namespace

class Defaults : public EngineTest {
 protected:
  static void UseImage(const ByteVector& image) {
    uint32_t attributes = kVariableStoredRuntime;
    // Takes over the attributes of a variable that already exists, because UEFI refuses to rewrite
    // one with different attributes.
    ReadVariable(kStdDefaultsName, kDefaultsImageGuid, &attributes);
    ASSERT_EQ(WriteVariable(kStdDefaultsName, kDefaultsImageGuid, attributes, image), EFI_SUCCESS);
    BuildDefaultsCaches();
    LoadDefaults(gStdDefaultsCache, nullptr);
  }
};

TEST_F(Defaults, TheNewestIntactCopyBeatsTheQuestionsOwnDefault) {
  driver.Storage = {9, 9, 9};
  Open({Numeric({1}, {Default(1)}), Numeric({2, 1}, {Default(2)}), Numeric({3, 2})});
  ByteVector image = Join({FirstCopy(FormsDriver::kStoreName, driver.Guid(), {10}, true),
                           CheckedCopy(20, true), CheckedCopy(30, false)});
  UseImage(image);
  // The image holds one byte, so it covers question 1 alone, with 30 as its newest copy. Question
  // 2 falls back to its own default, and question 3, which has none, keeps the driver's 9.
  EXPECT_THAT((std::array{Value(1), Value(2), Value(3)}), ElementsAre(30, 2, 9));
  EXPECT_TRUE(gResetOnExit);

  // Flips a bit in the value of the last copy, five bytes before the end. Its checksum no longer
  // fits, so the copy before it counts.
  image[image.size() - 5] ^= 1;
  UseImage(image);
  EXPECT_EQ(Value(1), 20);
}

TEST_F(Defaults, NeverTouchThePasswords) {
  StartSetup();
  const VARIABLE_INFO& variable = gVariableTable[kVariableEngineData];
  const ByteVector passwords(kEngineDataPasswordsSize, 0x5A);
  WriteQuestionValue(kVariableEngineData, 0, passwords);
  // The image sets every byte of the engine data to 1, the passwords at its start included. They
  // must stay 0x5A in the working cache and be 0 in the defaults cache.
  UseImage(FirstCopy(variable.Name, variable.Guid, ByteVector(kEngineDataSize, 1)));
  EXPECT_EQ(FitBytes(gVariableCache[kVariableEngineData], kEngineDataPasswordsSize), passwords);
  EXPECT_EQ(gStdDefaultsCache[kVariableEngineData].front(), 0);
}

TEST_F(Defaults, ADriverMayHandleItsOwn) {
  driver.OnCallback = [](const FormsDriver::Call& call) {
    // Question 2 gets EFI_UNSUPPORTED, which leaves it to the default in its form.
    if (call.Action != EFI_BROWSER_ACTION_DEFAULT_STANDARD || call.Question != 1) return EFI_UNSUPPORTED;
    call.Value->U8 = 50;
    return EFI_SUCCESS;
  };
  Open({Numeric({1, 0, kInteractive}, {Default(1)}), Numeric({2, 1, kInteractive}, {Default(2)})});
  LoadDefaults(gStdDefaultsCache, nullptr);
  EXPECT_THAT((std::array{Value(1), Value(2)}), ElementsAre(50, 2));
}

TEST_F(Defaults, AResetButtonEvaluatesExpressions) {
  // Operands come before their operator: 2, the value of question 1, multiply. The result 8 shows
  // that question 1 already had its default of 4 when this was evaluated.
  const Ops doubled = Scoped(Op(EFI_IFR_VALUE_OP),
                             {Number(2), Op(EFI_IFR_QUESTION_REF1_OP, uint16_t{1}), Op(EFI_IFR_MULTIPLY_OP)});
  Open({Numeric({1}, {Default(4)}),
        Numeric({2, 1}, {Scoped(Op(EFI_IFR_DEFAULT_OP, uint16_t{0}, EFI_IFR_TYPE_OTHER), {doubled})})});
  ApplyPageDefaults(driver.Control(1), EFI_HII_DEFAULT_CLASS_STANDARD);
  EXPECT_THAT((std::array{Value(1), Value(2)}), ElementsAre(4, 8));
}

TEST(DefaultsImage, IsReadWithinItsBounds) {
  const EFI_GUID guid = kDefaultsImageGuid;
  const auto indexed = [&](uint8_t index) {
    // GUIDs that records refer to by index stand at the end of the image, and index 0 is the last
    // one. Index 200 would need 201 * 16 = 3216 bytes, far more than there are.
    return Join({Record(NVAR_ATTRIBUTE_ASCII_NAME, {index, 'A', 0, 7}, false), ByteVector(4, 0xFF),
                 ToVector(BytesOf(guid))});
  };
  const ByteVector intact = indexed(0);
  EXPECT_THAT(ToVector(*GetNvarVariable(intact, u"A", guid)), ElementsAre(7));

  const auto inline_guid = ByteWriter().Write(guid).Write(u'A').Take();
  // In turn: a GUID index outside the image, a name without its terminator, a link to a newer copy
  // where the image ends, an extended header that claims 0x7FFF bytes, and an image cut to 12
  // bytes.
  for (const ByteVector& damaged : {indexed(200), Record(NVAR_ATTRIBUTE_INLINE_GUID, inline_guid, false),
                                    FirstCopy(u"A", guid, {7}, true),
                                    Record(NVAR_ATTRIBUTE_INLINE_GUID | NVAR_ATTRIBUTE_EXTENDED_HEADER,
                                           Join({inline_guid, {0, 0, 7, 0xFF, 0x7F}}), false),
                                    FitBytes(intact, 12)}) {
    EXPECT_FALSE(GetNvarVariable(damaged, u"A", guid));
  }
}

// Setup entry reads every store for the defaults and again for the working cache.
TEST_F(Defaults, AStoreIsReadOnceWhileReadsAreKeptUntilSomethingMayWriteIt) {
  int reads = 0;
  driver.OnExtract = [&reads](std::u16string_view request) {
    ++reads;
    return std::u16string(request) + u"&VALUE=030201";
  };
  Open({Numeric({1})});
  const VariableIndex store = driver.Control(1).Variable;
  // Starts the count afresh, so that reads made while the form was opened don't matter.
  reads = 0;
  {
    const StoreReadsKept kept;
    // VALUE is written with its highest byte first, so 030201 puts 3 at offset 2.
    EXPECT_EQ(ToVector(GetVariableByIndex(store)).at(2), 3);
    BuildDefaultsCaches();
    LoadVariableCache(&gStdDefaultsCache);
    EXPECT_EQ(reads, 1);
    // The write drops the kept bytes although kept is still in scope, so the next read asks the
    // driver again.
    EXPECT_EQ(WriteVariableToStorage(store, ByteVector{4, 5, 6}), EFI_SUCCESS);
    GetVariableByIndex(store);
    EXPECT_EQ(reads, 2);
  }
  GetVariableByIndex(store);
  EXPECT_EQ(reads, 3);
}

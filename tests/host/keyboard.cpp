#include "tests/host/keyboard.h"

#include <deque>

#include "platform/support/protocols.h"
#include "tests/host/machine.h"
#include "tests/host/parts.h"

namespace host {
namespace {

constexpr Duration kPollTime = 2ms;
constexpr Duration kPauseBetweenKeys = 50ms;

std::deque<Key> gBuffer;
std::deque<Key> gScript;
size_t gKeyReads;

void FeedScriptedKey() {
  if (!gBuffer.empty() || gScript.empty()) return;
  gBuffer.push_back(gScript.front());
  gScript.pop_front();
}

EFI_STATUS ReadKey(EFI_KEY_DATA& key) {
  ++gKeyReads;
  if (gBuffer.empty()) {
    Idle(kPollTime);
    FeedScriptedKey();
    return EFI_NOT_READY;
  }
  key = gBuffer.front().Data;
  gBuffer.pop_front();
  return EFI_SUCCESS;
}

EFI_STATUS ReadKeyStroke(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
  EFI_KEY_DATA data{};
  const EFI_STATUS status = ReadKey(data);
  *key = data.Key;
  return status;
}

void SignalWhenKeyWaits(EFI_EVENT event, void*) {
  FeedScriptedKey();
  if (!gBuffer.empty()) gBS->SignalEvent(event);
}

template <typename Protocol>
EFI_STATUS Reset(Protocol*, BOOLEAN) {
  gBuffer.clear();
  return EFI_SUCCESS;
}

EFI_SIMPLE_TEXT_INPUT_PROTOCOL gInput{Reset, ReadKeyStroke};
EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL gInputEx{
    .Reset = Reset,
    .ReadKeyStrokeEx = [](EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) { return ReadKey(*key); },
    .SetState = [](EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, uint8_t*) { return EFI_SUCCESS; }};

}  // namespace

void InstallKeyboard(EFI_SYSTEM_TABLE& table) {
  gBuffer.clear();
  gScript.clear();
  gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, SignalWhenKeyWaits, nullptr, &gInput.WaitForKey);
  gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, SignalWhenKeyWaits, nullptr, &gInputEx.WaitForKeyEx);
  InstallProtocol(table.ConsoleInHandle, gInput);
  InstallProtocol(table.ConsoleInHandle, gInputEx);
  table.ConIn = &gInput;
}

void QueueKey(Key key) {
  gBuffer.push_back(key);
}

void ScriptKeys(std::initializer_list<Key> keys) {
  gScript.insert(gScript.end(), keys);
}

void Press(Key key) {
  QueueKey(key);
  if (RunUntil([] { return gBuffer.empty(); })) RunFor(kPauseBetweenKeys);
}

void Press(std::initializer_list<Key> keys) {
  for (const Key& key : keys) Press(key);
}

void Type(std::u16string_view text) {
  for (const char16_t character : text) Press(character);
}

size_t KeysWaiting() {
  return gBuffer.size() + gScript.size();
}

size_t KeyReads() {
  return gKeyReads;
}

}  // namespace host

#include "update/net/ppp/authentication.h"

#include "update/net/ppp/md5.h"
#include "update/net/trace.h"

namespace {

enum PapCode : uint8_t { kAuthenticateRequest = 1, kAuthenticateAck, kAuthenticateNak };
enum ChapCode : uint8_t { kChallenge = 1, kResponse, kSuccess, kFailure };

ByteSpan TextBytes(const char (&field)[PppAccount::kLongestText + 1]) {
  const ByteSpan bytes = BytesOf(field).first(PppAccount::kLongestText);
  return {bytes.begin(), std::ranges::find(bytes, 0)};
}

ByteWriter& WriteCounted(ByteWriter& writer, ByteSpan bytes) {
  return writer.Write(static_cast<uint8_t>(bytes.size())).Bytes(bytes);
}

}  // namespace

void PppAuthentication::PAP_Send_Authentication() {
  NET_Debug_Print("PAP Send Authentication\n");
  ByteWriter request;
  WriteCounted(request, TextBytes(account_.Login_Name));
  ByteVector data = WriteCounted(request, TextBytes(account_.Login_Password)).Take();
  sender_.Request(PppProtocol::Pap, kAuthenticateRequest, data);
  WipeBytes(data);
}

void PppAuthentication::PPP_PAP_Interpret(const PppPacket& packet) {
  NET_Debug_Print("PPP_PAP_Interpret\n");
  if (packet.Code == kAuthenticateAck) {
    NET_Debug_Print("Authentication Success\n");
    Latch(Outcome::Accepted);
  }
  if (packet.Code == kAuthenticateNak) Latch(Outcome::Refused);
}

void PppAuthentication::PPP_CHAP_Interpret(const PppPacket& packet) {
  NET_Debug_Print("PPP_CHAP_Interpret\n");
  if (packet.Code == kChallenge) CHAP_Send_Response(packet);
  if (packet.Code == kSuccess) Latch(Outcome::Accepted);
  if (packet.Code == kFailure) Latch(Outcome::Refused);
}

void PppAuthentication::CHAP_Send_Response(const PppPacket& challenge) {
  ByteReader reader(challenge.Data);
  const ByteSpan value = reader.Bytes(reader.Read<uint8_t>());
  if (!reader.Ok()) return;

  const ByteSpan secret = TextBytes(account_.Login_Password);
  ByteVector input = ByteWriter().Write(challenge.Identifier).Bytes(secret).Bytes(value).Take();
  NET_Debug_Print("Tarvel CHAPService->PasswordLength = %d\n", secret.size());
  NET_Debug_Print("Tarvel NamePacket->ValueLength = %d, Index = %d\n", value.size(), input.size());
  ByteWriter response;
  WriteCounted(response, MD5_Hash(input)).Bytes(TextBytes(account_.Login_Name));
  WipeBytes(input);
  sender_.Answer(PppProtocol::Chap, kResponse, challenge, response.View());
}

void PppAuthentication::Latch(Outcome verdict) {
  if (verdict_ == Outcome::Pending) verdict_ = verdict;
}

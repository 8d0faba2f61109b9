#include "update/net/ppp/automaton.h"

#include "update/net/trace.h"

void PppAutomaton::SendConfigureRequest() {
  sender_.Request(protocol_, PppCode::ConfigureRequest, RequestOptions());
}

void PppAutomaton::Close() {
  if (state_ != OPENED && !IsNegotiating()) return;
  sender_.Request(protocol_, PppCode::TerminateRequest, {});
  state_ = CLOSING;
}

void PppAutomaton::Receive(const PppPacket& packet) {
  if (state_ == INITIAL || HasFailed()) return;
  switch (PppCode{packet.Code}) {
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
      return OnConfigurePacket(packet);
    case PppCode::TerminateRequest:
      return OnTerminateRequest(packet);
    case PppCode::TerminateAck:
      return OnTerminateAck();
    default:
      return OnOtherCode(packet);
  }
}

void PppAutomaton::Renegotiate() {
  SendConfigureRequest();
  if (state_ != ACK_SENT) state_ = REQ_SENT;
}

void PppAutomaton::GiveUp() {
  if (state_ == OPENED) sender_.Request(protocol_, PppCode::TerminateRequest, {});
  state_ = state_ == OPENED ? STOPPING : STOPPED;
}

void PppAutomaton::OnConfigurePacket(const PppPacket& packet) {
  const auto options = ParsePppOptions(packet.Data);
  if (!options || state_ == STOPPING || state_ == CLOSING) return;
  switch (PppCode{packet.Code}) {
    case PppCode::ConfigureRequest:
      return OnConfigureRequest(packet, *options);
    case PppCode::ConfigureAck:
      return OnConfigureAck();
    case PppCode::ConfigureNak:
      if (TakeNak(packet, *options)) Renegotiate();
      return;
    default:
      return OnConfigureReject(*options);
  }
}

void PppAutomaton::OnConfigureRequest(const PppPacket& packet, const PppOptions& options) {
  if (state_ == OPENED) Renegotiate();
  const bool acknowledged = AnswerRequest(packet, options);
  if (state_ == ACK_RCVD) {
    if (acknowledged) state_ = OPENED;
  } else {
    state_ = acknowledged ? ACK_SENT : REQ_SENT;
  }
}

bool PppAutomaton::AnswerRequest(const PppPacket& packet, const PppOptions& options) {
  ByteWriter naks;
  ByteWriter rejects;
  CheckRequest(options, naks, rejects);
  if (naks.Size() != 0) {
    NET_Debug_Print("LCP Send NACK Message\n");
    Answer(PppCode::ConfigureNak, packet, naks.View());
    return false;
  }
  if (rejects.Size() != 0) {
    Answer(PppCode::ConfigureReject, packet, rejects.View());
    return false;
  }
  NET_Debug_Print("LCP Send ACK Message\n");
  Answer(PppCode::ConfigureAck, packet, packet.Data);
  return true;
}

void PppAutomaton::OnConfigureAck() {
  if (state_ == REQ_SENT) {
    state_ = ACK_RCVD;
  } else if (state_ == ACK_SENT) {
    state_ = OPENED;
  } else {
    Renegotiate();
  }
}

void PppAutomaton::OnTerminateRequest(const PppPacket& packet) {
  Answer(PppCode::TerminateAck, packet, packet.Data);
  if (state_ == CLOSING) return;
  if (IsNegotiating()) {
    state_ = REQ_SENT;
  } else {
    state_ = state_ == OPENED ? STOPPING : STARTING;
  }
}

void PppAutomaton::OnTerminateAck() {
  if (state_ == OPENED) {
    Renegotiate();
  } else if (state_ == ACK_RCVD) {
    state_ = REQ_SENT;
  } else if (state_ == STOPPING) {
    state_ = STOPPED;
  } else if (state_ == CLOSING) {
    state_ = CLOSED;
  }
}

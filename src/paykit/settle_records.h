// Settling a payment whose outcome was unknown, the widget-free part: which day lists of the
// host can hold it, which transaction message of such a list is this very payment, and the
// small note a screen leaves beside the journal of what the payment was waiting for (its further
// sheets, its insurance) so that a payment found paid later, even after a restart, is completed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QDateTime>

#include "core/text.h"

namespace tago {

class TIsoAJN;

// The day of the payment and, when it left within half an hour of midnight, the next day too:
// the host may have booked it on either.
std::vector<QDate> SettleDays(const QDateTime& sent);

// What the journal knows of the payment asked about.
struct SettleKeys {
    std::string productCode;
    std::string customer;  // customer number, booking or payment code
    Money amount = 0;
    std::string stan;
    std::string rrn;
};

// Whether a transaction message of a day list is this payment: element 39 "00", and the
// reference number (element 37) of the request; where the host keeps no reference (blank or
// zeros), the STAN (element 11), or else the product (first six characters of element 48), the
// customer (inside element 48) and the amount (element 4) must all agree.
bool IsThisPayment(const TIsoAJN& message, const SettleKeys& keys);

// The note: "key=value" lines; bytes below a blank, "%" and DEL are written as "%XX".
using SettleNote = std::map<std::string, std::string>;
std::string SettleNoteText(const SettleNote& note);
// Nothing when a line is not "key=value", a key is empty or an escape is broken.
std::optional<SettleNote> ParseSettleNote(std::string_view text);

// The note of a product and customer lives in the working folder's temp/, one small file each.
std::string SettleNotePath(std::string_view folder, std::string_view productCode,
                           std::string_view customer);
// Written whole or not at all; false when it could not be.
bool SaveSettleNote(std::string_view folder, std::string_view productCode,
                    std::string_view customer, const SettleNote& note);
enum class NoteRead { None, Ok, Bad };
NoteRead LoadSettleNote(std::string_view folder, std::string_view productCode,
                        std::string_view customer, SettleNote* note);
void DropSettleNote(std::string_view folder, std::string_view productCode,
                    std::string_view customer);

// Keys of the note.
inline constexpr const char* kNoteReceipt = "receipt";  // "stub", "62+121" or "62"
inline constexpr const char* kNoteSheets = "sheets";    // "bill" or "ticket"
inline constexpr const char* kNoteInquiry = "inquiry";  // the kept inquiry reply
// How the bill's further sheets are asked and printed ("1" yes, as FurtherSheets says): the
// stub, element 121, each sheet with the record of the one before, the code from each sheet.
inline constexpr const char* kNoteSheetsNoStub = "sheets.nostub";
inline constexpr const char* kNoteSheetsWith121 = "sheets.with121";
inline constexpr const char* kNoteSheetsChain = "sheets.chain";
inline constexpr const char* kNoteSheetsCodeFromReply = "sheets.codefromreply";
inline constexpr const char* kNoteAddOnProduct = "addon.product";
inline constexpr const char* kNoteAddOnReference = "addon.reference";
inline constexpr const char* kNoteAddOnEntry = "addon.entry";
inline constexpr const char* kNoteAddOnName = "addon.name";
inline constexpr const char* kNoteAddOnPrice = "addon.price";
// A step another layer registers ("travel"), with its own keys.
inline constexpr const char* kNoteStep = "step";

}  // namespace tago

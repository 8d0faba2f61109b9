// What the engine needs of the graphical setup.
#pragma once

#include <span>

#include "platform/protocols/setup_services.h"
#include "platform/uefi/hii.h"
#include "platform/uefi/ifr.h"

struct PAGE_INFO;

// Runs the whole setup before it returns. The graphical setup implements it.
EFI_STATUS RunGraphicalSetup();

// The graphical setup keeps these three up to date.
extern bool gGraphicalSetupActive;
extern uint32_t gCurrentPageId;
// The page that lists other drivers' forms.
extern uint16_t gDriverFormsParentPage;

class FrontEnd {
 public:
  // At a driver's request. The first three open a dialog and return.
  virtual void ConfirmSaveAndExit() = 0;
  virtual void ConfirmExitWithoutSaving() = 0;
  virtual void ConfirmResetWithoutSaving() = 0;
  virtual void LeaveCurrentForm() = 0;

  // The page is about to lose its controls; its rows must not be shown again.
  virtual void HideFormPageNode(const PAGE_INFO& page) = 0;
  // A formset has been parsed. Other formsets' records are where they were, but their references may lead
  // elsewhere and the driver page may have other rows.
  virtual void RebindFormPageNodes() = 0;
  // For pages that are new, or back with new controls.
  virtual void BuildFormPageNodes(size_t first_page_id, size_t end_page_id) = 0;
  virtual void OpenFormPage(size_t page_id) = 0;
  // Another driver's SendForm while setup runs: shows the form (the first of the first list when `form` is 0)
  // until the user or its driver leaves it, and goes back to where the user was. EFI_NOT_FOUND when there is
  // no such form.
  virtual EFI_STATUS ShowSentForm(std::span<const EFI_HII_HANDLE> handles, EFI_FORM_ID form) = 0;

  // Members of SETUP_SERVICES_PROTOCOL.
  virtual uint32_t GetEditKeyFlags() = 0;
  virtual EFI_STATUS ShowEditBox(EFI_HII_HANDLE strings, EFI_STRING_ID title, EFI_STRING_ID prompt,
                                 std::span<char16_t> text) = 0;
  virtual EFI_STATUS RunUserProfileAddOn(USER_PROFILE_TRANSFER transfer) = 0;

 protected:
  ~FrontEnd() = default;
};

// Set by the graphical setup while it has screens. The engine also works without one, as it does at POST.
extern FrontEnd* gFrontEnd;

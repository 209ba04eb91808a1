// The device dialogs the main window holds: presets, channel link and copy, panel lock, channel names.
// Created once with the window's handlers; owned by TfmMain. UI thread only.
#pragma once

#include "app/dialogs/LinkDialogs.h"
#include "app/dialogs/LockDialogs.h"
#include "app/dialogs/NameDialogs.h"
#include "app/dialogs/PresetDialogs.h"

#include <memory>

namespace app
{

struct TDeviceDialogs {
    // `linkSel`: the link dialog when it was built before the others (the main window's link state),
    // else it is built over `linkHost`; `information`: the information dialog, nullptr while it is not
    // made.
    TDeviceDialogs(TDialogHost* host, LLinkSession& session, const LUnitControl& unit, MatrixPage& matrix,
                   std::function<TfmInformation*()> information, TLinkSelHost* linkHost,
                   std::shared_ptr<TfmLinkSel> linkSel = nullptr)
        : fmStoreName(std::make_unique<TfmStoreName>(host, session)),
          fmStorePreset(std::make_unique<TfmPresetList>(host, false, fmStoreName.get())),
          fmRecallPreset(std::make_unique<TfmPresetList>(host, true, fmStoreName.get())),
          fmLinkSel(linkSel ? std::move(linkSel) : std::make_shared<TfmLinkSel>(linkHost)),
          fmCopy(std::make_unique<TfmCopy>(host, session)),
          fmLockPassWord(std::make_unique<TfmLockPassWord>(host, session)),
          fmLockSetup(std::make_unique<TfmLockSetup>(host, session, std::move(information))),
          fmChNameList(std::make_unique<TfmChNameList>(host, unit, matrix)),
          fmChannelName(std::make_unique<TfmChannelName>(host, matrix))
    {
        fmStoreName->SetLists(fmStorePreset.get(), fmRecallPreset.get());
    }
    std::unique_ptr<TfmStoreName> fmStoreName;
    std::unique_ptr<TfmPresetList> fmStorePreset;
    std::unique_ptr<TfmPresetList> fmRecallPreset;
    std::shared_ptr<TfmLinkSel> fmLinkSel;
    std::unique_ptr<TfmCopy> fmCopy;
    std::unique_ptr<TfmLockPassWord> fmLockPassWord;
    std::unique_ptr<TfmLockSetup> fmLockSetup;
    std::unique_ptr<TfmChNameList> fmChNameList;
    std::unique_ptr<TfmChannelName> fmChannelName;
};

} // namespace app

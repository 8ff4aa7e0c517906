// SPDX-License-Identifier: GPL-3.0-or-later
// What an instrument needs from the sheet it sits on, and from the sheets as a whole.
// The workspace's sheets implement it; the instruments know no sheet, so the sheets
// can be built on them and not the other way round.
#pragma once

#include <functional>
#include <vector>

class QWidget;
class TQDElement;

class TInstrumentHost {
public:
    // The widget the instruments are placed on.
    virtual QWidget* Canvas() const = 0;
    // Elements in stacking order, first = bottom; also the save order.
    virtual const std::vector<TQDElement*>& Elements() const = 0;
    virtual void AddElement(TQDElement* e) = 0;
    virtual void RemoveElement(TQDElement* e) = 0;
    // An instrument was placed or sized.
    virtual void ElementPlaced(const TQDElement* e) = 0;
    // Gives a new instrument its edit-mode handle, once its base is set up.
    virtual void AttachHandle(TQDElement* e) = 0;
    // The handle follows the instrument's bounds and picture.
    virtual void RefreshHandle(TQDElement* e) = 0;

    // The sheets as a whole, as the workspace keeps them.
    class TDirectory {
    public:
        // The sheet on show; new and read instruments go there.
        virtual TInstrumentHost* Current() const = 0;
        // Every sheet in tab order.
        virtual void ForEach(const std::function<void(TInstrumentHost*)>& fn) const = 0;

    protected:
        ~TDirectory() = default;
    };
    // The workspace installs its directory with its first sheet; until then there is
    // no sheet.
    static void SetDirectory(const TDirectory* directory);
    static TInstrumentHost* CurrentHost();
    static void ForEachHost(const std::function<void(TInstrumentHost*)>& fn);

    // Edit mode of all sheets.
    static bool EditMode();

protected:
    ~TInstrumentHost() = default;
    static void SetEditMode(bool on);
};

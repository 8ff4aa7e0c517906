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

    // Instruments one sheet holds at most. Qt paints overlapping sibling widgets by a
    // recursion one level deep per sibling: some 29,000 stacked instruments overflowed
    // the 8 MB stack. Beyond the limit no instrument is made (read, pasted or added).
    static constexpr int kMaxInstruments = 20000;
    static int MaxInstruments() { return maxInstruments; }
    // For the tests, which need not make 20,000 instruments to reach it.
    static void SetMaxInstruments(int n) { maxInstruments = n; }
    bool Full() const { return int(Elements().size()) >= maxInstruments; }

protected:
    ~TInstrumentHost() = default;
    static inline int maxInstruments = kMaxInstruments;
    static void SetEditMode(bool on);
};

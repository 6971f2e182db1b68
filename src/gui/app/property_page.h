// SPDX-License-Identifier: GPL-3.0-or-later
// Base of the three pages of the main sheet: each keeps the view and the document it
// was given by MainView::SetPageContext. As in a property sheet, a page's window (its
// controls and its set-up) is created when the sheet first shows the page, not when the
// sheet is built: a page never opened costs nothing and probes nothing.
#pragma once

#include <QWidget>

class MainView;
class CHXL30Doc;

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    PropertyPage(int templateId, const QString& caption, QWidget* parent = nullptr);

    int templateId() const { return templateId_; }
    const QString& caption() const { return caption_; }

    virtual void SetPageContext(MainView* view, CHXL30Doc* doc);
    MainView* view() const { return view_; }
    CHXL30Doc* document() const { return doc_; }

    // Whether the page's window has been created (first shown with a context).
    bool isPageCreated() const { return created_; }

protected:
    // Builds the controls and runs the page's set-up; called once, on the first show
    // after the page has its context.
    virtual void OnCreatePage() {}
    void showEvent(QShowEvent* event) override;

private:
    void createIfShown();

    int templateId_;
    QString caption_;
    MainView* view_ = nullptr;
    CHXL30Doc* doc_ = nullptr;
    bool created_ = false;
};

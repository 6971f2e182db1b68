// Base of the three pages of the main sheet: each keeps the view and the document it
// was given by CHXL30View::SetPageContext.
#pragma once

#include <QWidget>

class CHXL30View;
class CHXL30Doc;

class PropertyPage : public QWidget {
    Q_OBJECT
public:
    PropertyPage(int templateId, const QString& caption, QWidget* parent = nullptr);

    int templateId() const { return templateId_; }
    const QString& caption() const { return caption_; }

    virtual void SetPageContext(CHXL30View* view, CHXL30Doc* doc);
    CHXL30View* view() const { return view_; }
    CHXL30Doc* document() const { return doc_; }

private:
    int templateId_;
    QString caption_;
    CHXL30View* view_ = nullptr;
    CHXL30Doc* doc_ = nullptr;
};

// The single document: holds the last downloaded channel.
#pragma once

#include <QObject>

class CHXL30Doc : public QObject {
    Q_OBJECT
public:
    explicit CHXL30Doc(QObject* parent = nullptr) : QObject(parent) {}
};

#pragma once

#include "online/OnlineTop.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace tesmi {

class Guard;
class TopModel;

// Form13: the top of one mode — every user's record, average speed, mistakes
// and mileage, one's own row selected — with a search by login and sorting by
// a header click. Closing it empties it.
class TopWindow : public QDialog {
    Q_OBJECT
public:
    explicit TopWindow(const Guard &guard, QWidget *parent = nullptr);
    ~TopWindow() override;

    // Shows the table modally: sized to its columns, one's own row (the mark)
    // selected at the top.
    void ShowTop(const TopTable &table, const QString &banner);
    // The same without showing the window.
    void fillTop(const TopTable &table, const QString &banner);
    const TopTable &table() const { return table_; }

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FitTopColumns();
    void sizeToTable();
    void selectMark();
    void search();
    void sortByHeader(int column);

    const Guard &guard_;
    TopTable table_;
    TopModel *model_;
    QTableView *grid_;
    QLabel *banner_;
    QLineEdit *searchField_;
    QPushButton *searchButton_;
    QLabel *notFound_;
    QTimer *notFoundTimer_;
};

} // namespace tesmi

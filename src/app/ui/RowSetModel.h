#pragma once
// Shows a RowSet in a grid (QTableView) and keeps the grid's selected row and the row set's
// current row the same, both ways: selecting a row in the grid moves the row set, moving the row
// set in code selects its row in the grid. The grid follows re-queries, appends, deletes and
// stores on its own; after statements run on the connection, refresh() shows their effect.

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QVariant>

#include <functional>

class QTableView;
class RowSet;

struct GridColumn {
    QString field;   // the row set's field shown in this column
    QString caption; // header text
    // How a value is shown; without one, a null shows as nothing and any other value as its text.
    std::function<QString(const QVariant&)> format;
};

class RowSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowSetTableModel(QObject* parent = nullptr);

    // nullptr unbinds; without columns every field is shown under its own name.
    void setRowSet(RowSet* rows);
    RowSet* rowSet() const { return m_rows; }
    void setColumns(const QList<GridColumn>& columns);
    void setCaption(int column, const QString& caption);

    // Shows this model in `view` with whole-row single selection and binds the selection.
    void bindView(QTableView* view);
    // Reads the shown rows again.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<GridColumn> columnsToShow() const;
    void followRows();
    void followCurrentRow(int position);
    void followView(const QModelIndex& current);
    void reset();

    QPointer<RowSet> m_rows;
    QPointer<QTableView> m_view;
    QList<GridColumn> m_columns;
    QList<GridColumn> m_shown; // the columns as of the last reset
    int m_shownRows = 0;
    bool m_syncing = false;
    mutable QHash<int, QVariantList> m_cache; // row values by 0-based row, read when first shown
    QList<QMetaObject::Connection> m_connections;
};

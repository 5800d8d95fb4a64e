#pragma once
// The rights catalogue and the pages of right boxes the rights editors share.
//
// Rights are the codes 1 to 100. The catalogue TF_Nivel is a form that is never
// shown: for each code n its edit E_N<n> holds the text shown for the code and
// E_ValN<n> reads "True" for the codes that can be granted at all (1 to 7 and
// 21 to 40). A screen creates it hidden, reads the edits by name and frees it.
#include "platform/ui/Form.h"
#include <QTabWidget>

class QCheckBox;
class QLineEdit;

namespace db { class DataSource; class Query; }

class TF_Nivel : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kNiveis = 100;

    explicit TF_Nivel(QWidget* owner = nullptr);

    QLineEdit* E_N[kNiveis + 1] = {};    // E_N1 .. E_N100
    QLineEdit* E_ValN[kNiveis + 1] = {}; // E_ValN1 .. E_ValN100

    // The edits by component name, as the readers find them.
    QString texto(int codigo) const;
    bool concedivel(int codigo) const;
};

// Ten pages of ten check boxes DBCB_N1 .. DBCB_N100, each bound to the boolean
// field <stem><n> of a data source's current row. A box follows its field; a
// click changes the field only while the row is edited or inserted (otherwise
// the box goes back to the stored value), so a refused change never stays on screen.
class PaginasNivel : public QTabWidget {
    Q_OBJECT
public:
    // `separador` joins the page bounds ("01 a 10" or "01...10").
    PaginasNivel(const QString& separador, const QString& stem, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);

    QCheckBox* caixa(int codigo) const { return caixas_[codigo]; }

    // Only the first five pages (codes 1 to 50) are shown.
    void escondePaginasAltas();

    // Captions from the catalogue; every box of a code that cannot be granted
    // is unchecked and disabled. Returns those codes.
    QList<int> aplicaCatalogo(const TF_Nivel& catalogo);

    // Shows the fields of the current row again.
    void atualiza();

    QString campo(int codigo) const;

private:
    db::Query* query() const;
    void clicada(int codigo, bool marcada);

    QString stem_;
    db::DataSource* source_ = nullptr;
    QCheckBox* caixas_[TF_Nivel::kNiveis + 1] = {};
    QMetaObject::Connection c1_, c2_, c3_;
};

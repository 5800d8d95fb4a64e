#pragma once
// The sea-import houses of the sibling sea program (Chegada, with their
// masters in ConsoImp), on the period report frame: the filter
// TF_Sea_HouRelatPre writes the search into TDM_Relat.qySea, by the master's
// operation date or, for a typed master reference or house number, over the
// whole history, narrowed by one of eleven filter items and by whether a
// process of this system was made from the house; its list TF_Sea_HouRelat
// writes its own workbook under right 21. Every branch's houses are listed.
#include "reports/U_Air_HouRelat.h"

namespace relatorio {
const Descricao& DescricaoSea();
// The sea search of `e` in `q`: the frame's lines, and for a typed item a
// master that has an operation date.
void MontaPesquisaSea(const Escolha& e, db::Query& q);
} // namespace relatorio

class TF_Sea_HouRelatPre : public TF_HouIrmaPre {
    Q_OBJECT
public:
    explicit TF_Sea_HouRelatPre(QWidget* owner = nullptr);

    // The frame's pieces under this screen's names.
    ui::RadioGroup* RG_Filtro;
    QGroupBox* GB_Nome1;
    QLineEdit* Edit1;
    QToolButton* SB_Pesq1;

protected:
    std::unique_ptr<relatorio::TF_RelatorioLista> NovaLista() override;
    void LinhasProprias(db::Query& q) override;
};

class TF_Sea_HouRelat : public TF_HouIrmaLista {
    Q_OBJECT
public:
    explicit TF_Sea_HouRelat(QWidget* owner = nullptr);

    QLabel* L_Pp1;
    QLabel* L_Pp2;
    QLabel* Label3;
    QLabel* Label5;

protected:
    QStringList TitulosPlanilha() const override;
};

void registraTelasSeaHouRelat();

// Pictures of the solver's and the post-processor's views (through the shared model view) at
// 10^3 disks with every layer kind, in each bond display mode, by selection colours and by a
// colour bar, each equal pixel for pixel to its golden image (ViewPictures.h).
//
// A program's view test instantiates the suite once with a traits type:
//   struct Traits { using View = …; using GraphDialog = …; static constexpr const char* kName = …;
//                   static void LoadOwnLayers(View&); };
// LoadOwnLayers loads the layers only that program has. Include it in one source file of a test
// binary (with ViewTestHarness.h's fixture).
#pragma once

#include "ViewPictures.h"
#include "ViewTestHarness.h"

#include <QComboBox>
#include <QDoubleSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

template <class Traits> class ModelViewPictures : public ViewFixture<typename Traits::View>
{
protected:
    void LoadScene()
    {
        using View = typename Traits::View;
        using namespace ViewPictures;
        this->Load(&View::LoadCalculationAreaData, Segments(AreaRows()));
        this->Load(&View::LoadFixedLineData, Segments(FixedRows()));
        this->Load(&View::LoadMovableLineData, Segments(MovableRows()));
        this->Load(&View::LoadBoltData, Segments(BoltRows()));
        this->Load(&View::LoadDiskData, Disks());
        this->Load(&View::LoadBondData, Bonds());
        Traits::LoadOwnLayers(*this->view);
        this->view->FitModelToView();
    }

    void ShowBonds(int mode)
    {
        this->template RunGraphDialog<typename Traits::GraphDialog>([mode](const Ui_GraphSettingCommon& ui) {
            ui.ComboBoxShowBond->setCurrentIndex(mode);
            ui.doubleSpinBoxBondLineWidth->setValue(3.0);
        });
    }

    // Disks and bonds coloured by their displacement, over the scene's range.
    void ColourByDisplacement()
    {
        using View = typename Traits::View;
        this->RunColorBarDialog([](const Ui_MGColorBarSettingDialog& ui) {
            ui.comboBoxShowedPhysicalQuantity->setCurrentIndex(3);
            if (!ui.checkBoxAutoNumericalRange->isChecked())
                ui.checkBoxAutoNumericalRange->click();
        });
        this->Load(&View::LoadColorBarAutoNumericalRange, {-3, 3, 0, 1, 0, 3, 0, 0.4f, 0, 0.5f, 0, 0.6f});
    }

    void ExpectGolden(const std::string& picture)
    {
        const std::string name = std::string(Traits::kName) + "_" + picture;
        EXPECT_TRUE(ViewPictures::MatchesGolden(this->Grab(), name.c_str()));
    }
};

TYPED_TEST_SUITE_P(ModelViewPictures);

TYPED_TEST_P(ModelViewPictures, PileWithEveryLayerInEachBondModeMatchesItsGoldens)
{
    REQUIRE_GL();
    this->LoadScene();
    this->ExpectGolden("selection");
    // Filled and outlined contact quads, filled and outlined gap bars, centre lines.
    const char* const modes[] = {"quads", "quad_outlines", "bars", "bar_outlines", "centre_lines"};
    for (int mode = 0; mode < 5; ++mode)
    {
        this->ShowBonds(mode);
        this->ExpectGolden(modes[mode]);
    }
    this->ColourByDisplacement();
    this->ExpectGolden("colour_bar_centre_lines");
    this->ShowBonds(1);
    this->ExpectGolden("colour_bar_quad_outlines");
    this->ShowBonds(0);
    this->ExpectGolden("colour_bar_quads");
}

REGISTER_TYPED_TEST_SUITE_P(ModelViewPictures, PileWithEveryLayerInEachBondModeMatchesItsGoldens);

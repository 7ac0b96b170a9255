
// Value stage of the pre-processor's disks: value type 1 shows the program's own
// selection colours without the colour map; every other type goes through the bar.
void CalValue()
{
    if (ValueType == 1) {
        VertColor = Select > 0.5 ? SelectedColor : UnselectedColor;
        return;
    }
    CalColor(ColorBarRatio(ColorBarQuantity()));
}

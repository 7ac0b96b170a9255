
// Selection colours: the value is ignored.
void CalColor(float value)
{
    VertColor = Select > 0.5 ? SelectedColor : UnselectedColor;
}


// Gray.
void CalColor(float value)
{
    VertColor = vec3(value, value, value);
}
